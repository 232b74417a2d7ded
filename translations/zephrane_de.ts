<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über Zephrane</translation>
    </message>
    <message>
        <source>Version %1.%2</source>
        <translation>Version %1.%2</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3.</source>
        <translation>Freie Software unter der GNU General Public License, Version 3.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>BatchMode</name>
    <message>
        <source>Try &apos;zephrane --help&apos; for more information.</source>
        <translation>Mit „zephrane --help“ erhalten Sie weitere Informationen.</translation>
    </message>
    <message>
        <source>no tasks: give a TASKFILE or tasks on the command line</source>
        <translation>keine Aufgaben: geben Sie eine AUFGABENDATEI oder Aufgaben auf der Befehlszeile an</translation>
    </message>
    <message>
        <source>cannot read the task file &apos;%1&apos;</source>
        <translation>die Aufgabendatei „%1“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the task file &apos;%1&apos; holds no tasks</source>
        <translation>die Aufgabendatei „%1“ enthält keine Aufgaben</translation>
    </message>
    <message>
        <source>no images found in the given paths</source>
        <translation>in den angegebenen Pfaden wurden keine Bilder gefunden</translation>
    </message>
</context>
<context>
    <name>BatchOptions</name>
    <message>
        <source>--preset and a task file exclude each other</source>
        <translation>--preset und eine Aufgabendatei schließen einander aus</translation>
    </message>
    <message>
        <source>no preset named &apos;%1&apos; in %2</source>
        <translation>keine Vorlage namens „%1“ in %2</translation>
    </message>
    <message>
        <source>--output DIR is required</source>
        <translation>--output DIR ist erforderlich</translation>
    </message>
    <message>
        <source>--keep-timestamps and --no-keep-timestamps exclude each other</source>
        <translation>--keep-timestamps und --no-keep-timestamps schließen einander aus</translation>
    </message>
    <message>
        <source>--preserve-folders takes &apos;relative&apos; or &apos;absolute&apos;, not &apos;%1&apos;</source>
        <translation>--preserve-folders erwartet „relative“ oder „absolute“, nicht „%1“</translation>
    </message>
    <message>
        <source>--auto-orient and --no-auto-orient exclude each other</source>
        <translation>--auto-orient und --no-auto-orient schließen einander aus</translation>
    </message>
    <message>
        <source>--overwrite takes &apos;no&apos; or &apos;all&apos;, not &apos;%1&apos;</source>
        <translation>--overwrite erwartet „no“ oder „all“, nicht „%1“</translation>
    </message>
    <message>
        <source>--contrast takes a whole number from 0 to 10, not &apos;%1&apos;</source>
        <translation>--contrast erwartet eine ganze Zahl von 0 bis 10, nicht „%1“</translation>
    </message>
    <message>
        <source>--log-format takes &apos;text&apos; or &apos;json&apos;, not &apos;%1&apos;</source>
        <translation>--log-format erwartet „text“ oder „json“, nicht „%1“</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to 256, not &apos;%1&apos;</source>
        <translation>--jobs erwartet eine ganze Zahl von 1 bis 256, nicht „%1“</translation>
    </message>
    <message>
        <source>--memory-limit takes a whole number of MiB from 64 to %1, not &apos;%2&apos;</source>
        <translation>--memory-limit erwartet eine ganze Zahl in MiB von 64 bis %1, nicht „%2“</translation>
    </message>
    <message>
        <source>--shard-count takes a whole number from 1 to %1, not &apos;%2&apos;</source>
        <translation>--shard-count erwartet eine ganze Zahl von 1 bis %1, nicht „%2“</translation>
    </message>
    <message>
        <source>--shard takes K/N with 0 &lt;= K &lt; N, or auto, not &apos;%1&apos;</source>
        <translation>--shard erwartet K/N mit 0 &lt;= K &lt; N oder auto, nicht „%1“</translation>
    </message>
    <message>
        <source>--shard-count goes with --shard auto</source>
        <translation>--shard-count gilt nur zusammen mit --shard auto</translation>
    </message>
    <message>
        <source>cannot read the list of paths &apos;%1&apos;</source>
        <translation>die Pfadliste „%1“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>no image files or folders given</source>
        <translation>keine Bilddateien oder Ordner angegeben</translation>
    </message>
</context>
<context>
    <name>ClampedRead</name>
    <message>
        <source>[%1] %2=%3 is outside %4 to %5: %6 is used</source>
        <translation>[%1] %2=%3 liegt außerhalb von %4 bis %5: %6 wird verwendet</translation>
    </message>
    <message>
        <source>[%1] %2=%3 is outside %4 to %5: used as it is (%6)</source>
        <translation>[%1] %2=%3 liegt außerhalb von %4 bis %5: unverändert verwendet (%6)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>show this help</source>
        <translation>diese Hilfe zeigen</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>die Version zeigen</translation>
    </message>
    <message>
        <source>run without a window; TASKFILE, a task file as Tasks &gt; Export writes it, comes right after --batch</source>
        <translation>ohne Fenster ausführen; TASKFILE, eine Aufgabendatei, wie Aufgaben &gt; Exportieren sie schreibt, folgt direkt auf --batch</translation>
    </message>
    <message>
        <source>resize by percentage, to pixels (proportions kept unless Resize.Proportions=0) or by the long edge</source>
        <translation>Größe ändern: in Prozent, auf Pixel (Seitenverhältnis bleibt, außer mit Resize.Proportions=0) oder nach der langen Kante</translation>
    </message>
    <message>
        <source>write in this format</source>
        <translation>in diesem Format schreiben</translation>
    </message>
    <message>
        <source>JPEG, WebP and AVIF quality, 1 to 100</source>
        <translation>Qualität für JPEG, WebP und AVIF, 1 bis 100</translation>
    </message>
    <message>
        <source>turn the images grey</source>
        <translation>die Bilder in Graustufen umwandeln</translation>
    </message>
    <message>
        <source>remove all metadata</source>
        <translation>alle Metadaten entfernen</translation>
    </message>
    <message>
        <source>add a task by its task file keyword:</source>
        <translation>eine Aufgabe über ihr Schlüsselwort aus der Aufgabendatei hinzufügen:</translation>
    </message>
    <message>
        <source>set any key a task file holds, read and limited as an imported task file&apos;s, e.g. --set Rename.Name=Web_ --set Convert.PNGCompression=6</source>
        <translation>einen beliebigen Schlüssel einer Aufgabendatei setzen, gelesen und begrenzt wie beim Import einer Aufgabendatei, z. B. --set Rename.Name=Web_ --set Convert.PNGCompression=6</translation>
    </message>
    <message>
        <source>the contrast task&apos;s value, 0 to 10</source>
        <translation>der Wert der Kontrast-Aufgabe, 0 bis 10</translation>
    </message>
    <message>
        <source>where the images go (created when missing); required</source>
        <translation>wohin die Bilder geschrieben werden (wird angelegt, wenn er fehlt); erforderlich</translation>
    </message>
    <message>
        <source>existing outputs are kept (no, the default) or replaced (all)</source>
        <translation>vorhandene Ausgabedateien bleiben erhalten (no, die Vorgabe) oder werden ersetzt (all)</translation>
    </message>
    <message>
        <source>give each output its source&apos;s modification time (the default)</source>
        <translation>jeder Ausgabedatei die Änderungszeit ihrer Quelle geben (die Vorgabe)</translation>
    </message>
    <message>
        <source>outputs get the time they are written</source>
        <translation>Ausgabedateien erhalten den Zeitpunkt, zu dem sie geschrieben werden</translation>
    </message>
    <message>
        <source>keep the sources&apos; folders below DIR: relative recreates the tree below each PATH given (photos/a/x.jpg goes to DIR/a/), absolute (the default) the sources&apos; whole folder paths</source>
        <translation>die Ordner der Quellen unter DIR beibehalten: relative bildet den Baum unterhalb jedes angegebenen PATH nach (photos/a/x.jpg kommt nach DIR/a/), absolute (die Vorgabe) die vollständigen Ordnerpfade der Quellen</translation>
    </message>
    <message>
        <source>turn images upright by their EXIF orientation (the default)</source>
        <translation>Bilder nach ihrer EXIF-Ausrichtung aufrecht drehen (die Vorgabe)</translation>
    </message>
    <message>
        <source>leave the EXIF orientation as it is</source>
        <translation>die EXIF-Ausrichtung unverändert lassen</translation>
    </message>
    <message>
        <source>worker threads (default: one per core); at most N+1 images are in memory, the log keeps the list order</source>
        <translation>Arbeitsthreads (Vorgabe: einer je Kern); höchstens N+1 Bilder sind im Speicher, das Protokoll behält die Reihenfolge der Liste</translation>
    </message>
    <message>
        <source>memory for decoded images at once (default: a quarter of the physical memory, at least 1024 MiB)</source>
        <translation>Speicher für gleichzeitig dekodierte Bilder (Vorgabe: ein Viertel des physischen Speichers, mindestens 1024 MiB)</translation>
    </message>
    <message>
        <source>process only share K (0 to N-1) of N: run N of these, on as many machines, to cover the list once. auto takes the share from a Slurm job array (SLURM_ARRAY_TASK_ID with SLURM_ARRAY_TASK_COUNT, or SLURM_ARRAY_TASK_MIN and _MAX), a Kubernetes indexed Job (JOB_COMPLETION_INDEX) or GNU parallel (PARALLEL_SEQ, counted from 1); the last two need --shard-count</source>
        <translation>nur Anteil K (0 bis N-1) von N verarbeiten: N solcher Läufe, auf ebenso vielen Rechnern, decken die Liste einmal ab. auto entnimmt den Anteil einem Slurm-Job-Array (SLURM_ARRAY_TASK_ID mit SLURM_ARRAY_TASK_COUNT oder SLURM_ARRAY_TASK_MIN und _MAX), einem indizierten Kubernetes-Job (JOB_COMPLETION_INDEX) oder GNU parallel (PARALLEL_SEQ, ab 1 gezählt); die letzten beiden brauchen --shard-count</translation>
    </message>
    <message>
        <source>the number of shares for --shard auto (a Kubernetes Job&apos;s completions, the number of GNU parallel jobs)</source>
        <translation>die Zahl der Anteile für --shard auto (die completions eines Kubernetes-Jobs, die Zahl der Jobs von GNU parallel)</translation>
    </message>
    <message>
        <source>print what would be written (path, size, existing file); reads headers only, writes nothing</source>
        <translation>ausgeben, was geschrieben würde (Pfad, Größe, vorhandene Datei); liest nur die Dateiköpfe, schreibt nichts</translation>
    </message>
    <message>
        <source>json: one object per image and a summary, per line</source>
        <translation>json: ein Objekt je Bild und eine Zusammenfassung, je Zeile</translation>
    </message>
    <message>
        <source>only errors and the summary</source>
        <translation>nur Fehler und die Zusammenfassung</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Aufruf:</translation>
    </message>
    <message>
        <source>Examples:</source>
        <translation>Beispiele:</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Tasks on the command line</source>
        <translation>Aufgaben auf der Befehlszeile</translation>
    </message>
    <message>
        <source>Output and run</source>
        <translation>Ausgabe und Lauf</translation>
    </message>
    <message>
        <source>Start the desktop program and add the given images and folders.</source>
        <translation>Das Programm mit Fenster starten und die angegebenen Bilder und Ordner hinzufügen.</translation>
    </message>
    <message>
        <source>Run tasks over the images without a window: the rows and settings of TASKFILE (a task file as Tasks &gt; Export writes it), the tasks given on the command line, or both (the command line wins). PATHs are image files and folders, searched with their subfolders.</source>
        <translation>Aufgaben ohne Fenster auf die Bilder anwenden: die Zeilen und Einstellungen von TASKFILE (eine Aufgabendatei, wie Aufgaben &gt; Exportieren sie schreibt), die auf der Befehlszeile angegebenen Aufgaben oder beides (die Befehlszeile hat Vorrang). PATH sind Bilddateien und Ordner, die samt Unterordnern durchsucht werden.</translation>
    </message>
    <message>
        <source>Exit status: 0 all done, 1 some images failed, 2 bad usage.</source>
        <translation>Rückgabewert: 0 alles erledigt, 1 einige Bilder fehlgeschlagen, 2 falscher Aufruf.</translation>
    </message>
    <message>
        <source>the tasks of a preset saved in the window (instead of TASKFILE)</source>
        <translation>die Aufgaben einer im Fenster gespeicherten Vorlage (statt TASKFILE)</translation>
    </message>
    <message>
        <source>the paths, one a line, from FILE (- for standard input), besides any given; lines of a JSON log give their images, so a log&apos;s failures can be run again</source>
        <translation>die Pfade, einer je Zeile, aus FILE (- für die Standardeingabe), zusätzlich zu den angegebenen; Zeilen eines JSON-Protokolls ergeben ihre Bilder, sodass die Fehlschläge eines Protokolls erneut laufen können</translation>
    </message>
    <message>
        <source>--generate-file takes %1</source>
        <translation>--generate-file erwartet %1</translation>
    </message>
</context>
<context>
    <name>CommandLineTasks</name>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>--task: unknown task &apos;%1&apos; (tasks: %2)</source>
        <translation>--task: unbekannte Aufgabe „%1“ (Aufgaben: %2)</translation>
    </message>
    <message>
        <source>--set &apos;%1&apos;: expected Section.Key=Value</source>
        <translation>--set „%1“: erwartet Section.Key=Value</translation>
    </message>
    <message>
        <source>--set &apos;%1&apos;: a task file has no key %2 in [%3]</source>
        <translation>--set „%1“: eine Aufgabendatei hat keinen Schlüssel %2 in [%3]</translation>
    </message>
    <message>
        <source>--set &apos;%1&apos;: %2 takes %3</source>
        <translation>--set „%1“: %2 erwartet %3</translation>
    </message>
    <message>
        <source>0 or 1</source>
        <translation>0 oder 1</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>eine ganze Zahl</translation>
    </message>
    <message>
        <source>the percentage must be from 1 to 10000</source>
        <translation>der Prozentsatz muss zwischen 1 und 10000 liegen</translation>
    </message>
    <message>
        <source>width and height must be from 1 to 65535</source>
        <translation>Breite und Höhe müssen zwischen 1 und 65535 liegen</translation>
    </message>
    <message>
        <source>the long edge must be from 1 to 65535</source>
        <translation>die lange Kante muss zwischen 1 und 65535 liegen</translation>
    </message>
    <message>
        <source>resizing by the long edge is not supported yet</source>
        <translation>die Größenänderung nach der langen Kante wird noch nicht unterstützt</translation>
    </message>
    <message>
        <source>expected PERCENT%, WIDTHxHEIGHT or long:PIXELS</source>
        <translation>erwartet PERCENT%, WIDTHxHEIGHT oder long:PIXELS</translation>
    </message>
    <message>
        <source>--convert &apos;%1&apos;: expected %2</source>
        <translation>--convert „%1“: erwartet %2</translation>
    </message>
    <message>
        <source>--convert &apos;%1&apos;: writing this format is not supported yet</source>
        <translation>--convert „%1“: das Schreiben dieses Formats wird noch nicht unterstützt</translation>
    </message>
    <message>
        <source>--quality &apos;%1&apos;: expected a whole number from 1 to 100</source>
        <translation>--quality „%1“: erwartet eine ganze Zahl von 1 bis 100</translation>
    </message>
    <message>
        <source>--resize &apos;%1&apos;: %2</source>
        <translation>--resize „%1“: %2</translation>
    </message>
</context>
<context>
    <name>ConvertDialog</name>
    <message>
        <source>JPEG Format (*.jpg)</source>
        <translation>JPEG-Format (*.jpg)</translation>
    </message>
    <message>
        <source>PNG Format (*.png)</source>
        <translation>PNG-Format (*.png)</translation>
    </message>
    <message>
        <source>BMP Format (*.bmp)</source>
        <translation>BMP-Format (*.bmp)</translation>
    </message>
    <message>
        <source>GIF Format (*.gif)</source>
        <translation>GIF-Format (*.gif)</translation>
    </message>
    <message>
        <source>TIFF Format (*.tif)</source>
        <translation>TIFF-Format (*.tif)</translation>
    </message>
    <message>
        <source>WebP Format (*.webp)</source>
        <translation>WebP-Format (*.webp)</translation>
    </message>
    <message>
        <source>AVIF Format (*.avif)</source>
        <translation>AVIF-Format (*.avif)</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>GrayScale</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>YCbCr</source>
        <translation>YCbCr</translation>
    </message>
    <message>
        <source>CMYK</source>
        <translation>CMYK</translation>
    </message>
    <message>
        <source>YCbCrK</source>
        <translation>YCbCrK</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Float</source>
        <translation>Gleitkomma</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>SUB</source>
        <translation>SUB</translation>
    </message>
    <message>
        <source>PAETH</source>
        <translation>PAETH</translation>
    </message>
    <message>
        <source>UP</source>
        <translation>UP</translation>
    </message>
    <message>
        <source>AVG</source>
        <translation>AVG</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Uncompressed</source>
        <translation>Unkomprimiert</translation>
    </message>
    <message>
        <source>RLE</source>
        <translation>RLE</translation>
    </message>
    <message>
        <source>Bilevel Huffman</source>
        <translation>Huffman (zweifarbig)</translation>
    </message>
    <message>
        <source>G3FAX1D</source>
        <translation>G3FAX1D</translation>
    </message>
    <message>
        <source>G3FAX2D</source>
        <translation>G3FAX2D</translation>
    </message>
    <message>
        <source>G4FAX</source>
        <translation>G4FAX</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Optimize Huffman table</source>
        <translation>Huffman-Tabelle optimieren</translation>
    </message>
    <message>
        <source>Progressive</source>
        <translation>Progressiv</translation>
    </message>
    <message>
        <source>Color space:</source>
        <translation>Farbraum:</translation>
    </message>
    <message>
        <source>DCT Method:</source>
        <translation>DCT-Verfahren:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>Smooth:</source>
        <translation>Glättung:</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation>Kompression:</translation>
    </message>
    <message>
        <source>Output format:</source>
        <translation>Ausgabeformat:</translation>
    </message>
    <message>
        <source>When no ticked task changes pixels and the colour space and chroma sampling stay, a JPEG source is written again from its compressed data with the new quality&apos;s tables: closer to the original, and about as small or smaller. Off: every JPEG is decoded and encoded again.</source>
        <translation>Wenn keine angehakte Aufgabe Pixel ändert und Farbraum und Farbunterabtastung bleiben, wird eine JPEG-Quelle aus ihren komprimierten Daten mit den Tabellen der neuen Qualität neu geschrieben: näher am Original und etwa gleich groß oder kleiner. Aus: Jedes JPEG wird dekodiert und neu kodiert.</translation>
    </message>
</context>
<context>
    <name>DryRun</name>
    <message>
        <source>%1: Error: %2</source>
        <translation>%1: Fehler: %2</translation>
    </message>
    <message>
        <source>%1: nothing written (%2)</source>
        <translation>%1: nichts geschrieben (%2)</translation>
    </message>
    <message>
        <source>%1 -&gt; %2 (%3): exists, would be skipped</source>
        <translation>%1 -&gt; %2 (%3): vorhanden, würde übersprungen</translation>
    </message>
    <message>
        <source>%1 -&gt; %2 (%3): %4</source>
        <translation>%1 -&gt; %2 (%3): %4</translation>
    </message>
    <message>
        <source>exists, would be overwritten</source>
        <translation>vorhanden, würde überschrieben</translation>
    </message>
    <message>
        <source>would be written</source>
        <translation>würde geschrieben</translation>
    </message>
    <message>
        <source>Dry run: %1 images, %2 would be written, %3 skipped, %4 errors. Nothing was written.</source>
        <translation>Probelauf: %1 Bilder, %2 würden geschrieben, %3 übersprungen, %4 Fehler. Es wurde nichts geschrieben.</translation>
    </message>
</context>
<context>
    <name>EffectsDialog</name>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Rotate clockwise:</source>
        <translation>Im Uhrzeigersinn drehen:</translation>
    </message>
    <message>
        <source>Hue:</source>
        <translation>Farbton:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Sättigung:</translation>
    </message>
    <message>
        <source>Luminosity:</source>
        <translation>Helligkeit:</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Helligkeit:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Kontrast:</translation>
    </message>
    <message>
        <source>Upper left X:</source>
        <translation>Oben links X:</translation>
    </message>
    <message>
        <source>Upper left Y:</source>
        <translation>Oben links Y:</translation>
    </message>
    <message>
        <source>Bottom right X:</source>
        <translation>Unten rechts X:</translation>
    </message>
    <message>
        <source>Bottom right Y:</source>
        <translation>Unten rechts Y:</translation>
    </message>
    <message>
        <source>Filter preset:</source>
        <translation>Filtervorgabe:</translation>
    </message>
    <message>
        <source>Round width:</source>
        <translation>Rundungsbreite:</translation>
    </message>
    <message>
        <source>Round height:</source>
        <translation>Rundungshöhe:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Wert:</translation>
    </message>
</context>
<context>
    <name>ImageDialogFilter</name>
    <message>
        <source>TIFF Bitmap</source>
        <translation>TIFF-Bild</translation>
    </message>
    <message>
        <source>CompuServe Bitmap</source>
        <translation>CompuServe-Bild</translation>
    </message>
    <message>
        <source>JPEG Bitmap</source>
        <translation>JPEG-Bild</translation>
    </message>
    <message>
        <source>PaintBrush</source>
        <translation>PaintBrush</translation>
    </message>
    <message>
        <source>Windows Bitmap</source>
        <translation>Windows-Bitmap</translation>
    </message>
    <message>
        <source>Windows Icon</source>
        <translation>Windows-Symbol</translation>
    </message>
    <message>
        <source>Windows Cursor</source>
        <translation>Windows-Mauszeiger</translation>
    </message>
    <message>
        <source>Portable Network Graphics</source>
        <translation>Portable Network Graphics</translation>
    </message>
    <message>
        <source>DICOM Bitmap</source>
        <translation>DICOM-Bild</translation>
    </message>
    <message>
        <source>Windows Metafile</source>
        <translation>Windows-Metadatei</translation>
    </message>
    <message>
        <source>Enhanced Windows Metafile</source>
        <translation>Erweiterte Windows-Metadatei</translation>
    </message>
    <message>
        <source>Targa Bitmap</source>
        <translation>Targa-Bild</translation>
    </message>
    <message>
        <source>Portable Pixmap, GrayMap, BitMap</source>
        <translation>Portable Pixmap, Graymap, Bitmap</translation>
    </message>
    <message>
        <source>Wireless Bitmap</source>
        <translation>Wireless Bitmap</translation>
    </message>
    <message>
        <source>JPEG2000</source>
        <translation>JPEG 2000</translation>
    </message>
    <message>
        <source>JPEG2000 Code Stream</source>
        <translation>JPEG-2000-Codestream</translation>
    </message>
    <message>
        <source>Multipage PCX</source>
        <translation>Mehrseitiges PCX</translation>
    </message>
    <message>
        <source>WebP</source>
        <translation>WebP</translation>
    </message>
    <message>
        <source>HEIF and HEIC</source>
        <translation>HEIF und HEIC</translation>
    </message>
    <message>
        <source>AVIF</source>
        <translation>AVIF</translation>
    </message>
    <message>
        <source>JPEG XL</source>
        <translation>JPEG XL</translation>
    </message>
    <message>
        <source>Camera RAW</source>
        <translation>Kamera-RAW</translation>
    </message>
</context>
<context>
    <name>ImageIntake</name>
    <message>
        <source>unreadable</source>
        <translation>nicht lesbar</translation>
    </message>
</context>
<context>
    <name>ImageListModel</name>
    <message>
        <source>This file cannot be read as an image.</source>
        <translation>Diese Datei lässt sich nicht als Bild lesen.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Written</source>
        <translation>Geschrieben</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>ImagePropertiesWindow</name>
    <message>
        <source>%1 Properties</source>
        <translation>Eigenschaften von %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation>%1 (%2 Byte)</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Erstellt:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Geändert:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Letzter Zugriff:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Pixel size:</source>
        <translation>Pixelmaße:</translation>
    </message>
    <message>
        <source>%1 x %2</source>
        <translation>%1 × %2</translation>
    </message>
    <message>
        <source>Bits per pixel:</source>
        <translation>Bit pro Pixel:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>%1 x %2 dpi</source>
        <translation>%1 × %2 dpi</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Seiten:</translation>
    </message>
    <message>
        <source>not readable</source>
        <translation>nicht lesbar</translation>
    </message>
</context>
<context>
    <name>IntakeCommands</name>
    <message>
        <source>Select a directory containing photos.</source>
        <translation>Wählen Sie einen Ordner mit Fotos.</translation>
    </message>
</context>
<context>
    <name>MainActions</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save as...</source>
        <translation>&amp;Speichern unter...</translation>
    </message>
    <message>
        <source>&amp;Process images...</source>
        <translation>Bilder &amp;verarbeiten...</translation>
    </message>
    <message>
        <source>Process images (F9)</source>
        <translation>Bilder verarbeiten (F9)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste (Ctrl+V)</source>
        <translation>Einfügen (Strg+V)</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>Add &amp;images...</source>
        <translation>B&amp;ilder hinzufügen...</translation>
    </message>
    <message>
        <source>Add images (Ctrl+D)</source>
        <translation>Bilder hinzufügen (Strg+D)</translation>
    </message>
    <message>
        <source>Add &amp;folder with images...</source>
        <translation>&amp;Ordner mit Bildern hinzufügen...</translation>
    </message>
    <message>
        <source>Add folder with images</source>
        <translation>Ordner mit Bildern hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>Ent&amp;fernen</translation>
    </message>
    <message>
        <source>Remove (Del)</source>
        <translation>Entfernen (Entf)</translation>
    </message>
    <message>
        <source>Pre&amp;view...</source>
        <translation>&amp;Vorschau...</translation>
    </message>
    <message>
        <source>Preview (F3)</source>
        <translation>Vorschau (F3)</translation>
    </message>
    <message>
        <source>Pr&amp;operties...</source>
        <translation>Ei&amp;genschaften...</translation>
    </message>
    <message>
        <source>Rotate &amp;left</source>
        <translation>Nach &amp;links drehen</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <source>Rotate ri&amp;ght</source>
        <translation>Nach &amp;rechts drehen</translation>
    </message>
    <message>
        <source>Rotate right</source>
        <translation>Nach rechts drehen</translation>
    </message>
    <message>
        <source>Add &amp;tasks...</source>
        <translation>Aufgaben &amp;hinzufügen...</translation>
    </message>
    <message>
        <source>Add tasks (Ins)</source>
        <translation>Aufgaben hinzufügen (Einfg)</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>&amp;Fit image in preview mode</source>
        <translation>Bild in der &amp;Vorschau einpassen</translation>
    </message>
    <message>
        <source>Load &amp;EXIF thumbnails</source>
        <translation>&amp;EXIF-Vorschaubilder laden</translation>
    </message>
    <message>
        <source>&amp;Keep image timestamps</source>
        <translation>&amp;Zeitstempel der Bilder beibehalten</translation>
    </message>
    <message>
        <source>Preserve folder &amp;structure</source>
        <translation>&amp;Ordnerstruktur beibehalten</translation>
    </message>
    <message>
        <source>Folder structure &amp;below the added folders</source>
        <translation>Ordnerstruktur &amp;unterhalb der hinzugefügten Ordner</translation>
    </message>
    <message>
        <source>&amp;Remember task settings</source>
        <translation>Aufgabeneinstellungen &amp;merken</translation>
    </message>
    <message>
        <source>&amp;Multiple task selection</source>
        <translation>Mehrfachauswahl von &amp;Aufgaben</translation>
    </message>
    <message>
        <source>Restore &amp;default settings</source>
        <translation>&amp;Standardeinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation>&amp;Liste</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>&amp;Thumbnails</source>
        <translation>&amp;Miniaturansicht</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturansicht</translation>
    </message>
    <message>
        <source>&amp;Display log</source>
        <translation>&amp;Protokoll anzeigen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Check for update on startup</source>
        <translation>Beim Start nach &amp;Updates suchen</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über Zephrane...</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Verarbeiten</translation>
    </message>
    <message>
        <source>&amp;System</source>
        <translation>&amp;Systemsprache</translation>
    </message>
    <message>
        <source>Process s&amp;elected images...</source>
        <translation>&amp;Ausgewählte Bilder verarbeiten...</translation>
    </message>
    <message>
        <source>Select faile&amp;d</source>
        <translation>&amp;Fehlgeschlagene auswählen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Images</source>
        <translation>&amp;Bilder</translation>
    </message>
    <message>
        <source>&amp;Tasks</source>
        <translation>&amp;Aufgaben</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>S&amp;prache</translation>
    </message>
    <message>
        <source>Takes effect when Zephrane starts again</source>
        <translation>Gilt ab dem nächsten Start von Zephrane</translation>
    </message>
    <message>
        <source>The language changes when Zephrane starts again.</source>
        <translation>Die Sprache wechselt beim nächsten Start von Zephrane.</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>A&amp;nsicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Re&amp;cent task files</source>
        <translation>&amp;Zuletzt verwendete Aufgabendateien</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
</context>
<context>
    <name>NumericField</name>
    <message>
        <source>&apos;%1&apos; is not a valid whole number. The field keeps %2.</source>
        <translation>„%1“ ist keine gültige ganze Zahl. Das Feld behält %2.</translation>
    </message>
</context>
<context>
    <name>OutputFolderCheck</name>
    <message>
        <source>No output folder is given.</source>
        <translation>Es ist kein Ausgabeordner angegeben.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created.</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be written: %2</source>
        <translation>In den Ordner „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a file, not a folder.</source>
        <translation>„%1“ ist eine Datei, kein Ordner.</translation>
    </message>
</context>
<context>
    <name>PresetManagerDialog</name>
    <message>
        <source>Presets</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Umbenennen...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Vorlage umbenennen</translation>
    </message>
    <message>
        <source>The preset &quot;%1&quot; could not be renamed.</source>
        <translation>Die Vorlage „%1“ konnte nicht umbenannt werden.</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Vorlage löschen</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation>Die Vorlage „%1“ löschen?</translation>
    </message>
    <message>
        <source>The preset &quot;%1&quot; could not be deleted.</source>
        <translation>Die Vorlage „%1“ konnte nicht gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>PresetMenu</name>
    <message>
        <source>Preset name:</source>
        <translation>Name der Vorlage:</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists. Replace it?</source>
        <translation>Eine Vorlage namens „%1“ ist bereits vorhanden. Ersetzen?</translation>
    </message>
    <message>
        <source>&amp;Presets</source>
        <translation>&amp;Vorlagen</translation>
    </message>
    <message>
        <source>&amp;Save as preset...</source>
        <translation>Als Vorlage &amp;speichern...</translation>
    </message>
    <message>
        <source>(no presets)</source>
        <translation>(keine Vorlagen)</translation>
    </message>
    <message>
        <source>&amp;Manage presets...</source>
        <translation>Vorlagen &amp;verwalten...</translation>
    </message>
    <message>
        <source>Save as preset</source>
        <translation>Als Vorlage speichern</translation>
    </message>
    <message>
        <source>Preset &quot;%1&quot; saved.</source>
        <translation>Vorlage „%1“ gespeichert.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>The preset &quot;%1&quot; is gone.</source>
        <translation>Die Vorlage „%1“ ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>Preset &quot;%1&quot; applied.</source>
        <translation>Vorlage „%1“ angewendet.</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>Please enter a name.</source>
        <translation>Bitte geben Sie einen Namen ein.</translation>
    </message>
    <message>
        <source>A preset&apos;s name cannot start with a dot or hold a slash.</source>
        <translation>Der Name einer Vorlage darf nicht mit einem Punkt beginnen und keinen Schrägstrich enthalten.</translation>
    </message>
    <message>
        <source>A preset&apos;s name cannot hold control characters.</source>
        <translation>Der Name einer Vorlage darf keine Steuerzeichen enthalten.</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Preview - %1</source>
        <translation>Vorschau – %1</translation>
    </message>
    <message>
        <source>Preview - %1 before the tasks (%2 x %3 pixels)</source>
        <translation>Vorschau – %1 vor den Aufgaben (%2 x %3 Pixel)</translation>
    </message>
    <message>
        <source>Preview - %1 -&gt; %2 (%3 x %4 pixels</source>
        <translation>Vorschau – %1 -&gt; %2 (%3 x %4 Pixel</translation>
    </message>
</context>
<context>
    <name>PreviewRenderingDialog</name>
    <message>
        <source>Loading...</source>
        <translation>Laden...</translation>
    </message>
    <message>
        <source>Loading image...</source>
        <translation>Bild wird geladen...</translation>
    </message>
    <message>
        <source>%1 cannot be shown: %2</source>
        <translation>%1 kann nicht angezeigt werden: %2</translation>
    </message>
</context>
<context>
    <name>ProcessCommand</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Please add at least one task.</source>
        <translation>Bitte fügen Sie mindestens eine Aufgabe hinzu.</translation>
    </message>
    <message>
        <source>Please select at least one task.</source>
        <translation>Bitte wählen Sie mindestens eine Aufgabe aus.</translation>
    </message>
    <message>
        <source>Please specify output directory.</source>
        <translation>Bitte geben Sie den Ausgabeordner an.</translation>
    </message>
</context>
<context>
    <name>ProcessingDialog</name>
    <message>
        <source>Output folder: </source>
        <translation>Ausgabeordner: </translation>
    </message>
    <message>
        <source>File &quot;%1&quot; %2</source>
        <translation>Die Datei „%1“ %2</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>ProcessingRun</name>
    <message>
        <source>Process started...</source>
        <translation>Verarbeitung gestartet...</translation>
    </message>
    <message>
        <source>Cancelled after %1 of %2 images.</source>
        <translation>Abgebrochen nach %1 von %2 Bildern.</translation>
    </message>
    <message>
        <source>Processing %1</source>
        <translation>Verarbeitung von %1</translation>
    </message>
    <message>
        <source>... OK</source>
        <translation>... OK</translation>
    </message>
    <message>
        <source>... Skipped</source>
        <translation>... Übersprungen</translation>
    </message>
    <message>
        <source>... Error</source>
        <translation>... Fehler</translation>
    </message>
    <message>
        <source>Larger than %1 KB even at the lowest quality (%2 KB)</source>
        <translation>Selbst bei niedrigster Qualität größer als %1 KB (%2 KB)</translation>
    </message>
    <message>
        <source>This format cannot be written; tick Convert to write it in another.</source>
        <translation>Dieses Format kann nicht geschrieben werden; haken Sie „Konvertieren“ an, um in ein anderes zu schreiben.</translation>
    </message>
    <message>
        <source>... Skipped (exists)</source>
        <translation>... Übersprungen (vorhanden)</translation>
    </message>
</context>
<context>
    <name>ProgressLine</name>
    <message>
        <source>%1/%2 images, %3 errors, %4 images/s, %5 elapsed, %6 left</source>
        <translation>%1/%2 Bilder, %3 Fehler, %4 Bilder/s, %5 vergangen, %6 verbleibend</translation>
    </message>
</context>
<context>
    <name>ProjectCommands</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Please add at least one task.</source>
        <translation>Bitte fügen Sie mindestens eine Aufgabe hinzu.</translation>
    </message>
    <message>
        <source>Tasks have been saved.</source>
        <translation>Die Aufgaben wurden gespeichert.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Start a new project? The task list is cleared too.</source>
        <translation>Ein neues Projekt beginnen? Die Aufgabenliste wird ebenfalls geleert.</translation>
    </message>
</context>
<context>
    <name>ProjectFile</name>
    <message>
        <source>Zephrane File (*.zpj)</source>
        <translation>Zephrane-Projekt (*.zpj)</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>Common Graphic Files (%1)</source>
        <translation>Gängige Bilddateien (%1)</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>QtPrompts</name>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>Farbe...</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Zephrane Help</source>
        <translation>Zephrane-Hilfe</translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Add folder name as prefix</source>
        <translation>Ordnernamen als Präfix voranstellen</translation>
    </message>
    <message>
        <source>No change</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Lowercase (.jpg)</source>
        <translation>Kleinbuchstaben (.jpg)</translation>
    </message>
    <message>
        <source>Uppercase (.JPG)</source>
        <translation>Großbuchstaben (.JPG)</translation>
    </message>
    <message>
        <source>Extension case:</source>
        <translation>Schreibweise der Endung:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Datei&amp;name:</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Beispiel: %1</translation>
    </message>
</context>
<context>
    <name>ResizeDialog</name>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Resize by percentage</source>
        <translation>Größe in Prozent ändern</translation>
    </message>
    <message>
        <source>Resize by pixels</source>
        <translation>Größe in Pixeln ändern</translation>
    </message>
    <message>
        <source>Resize by inches / cm</source>
        <translation>Größe in Zoll / cm ändern</translation>
    </message>
    <message>
        <source>Percentage (%):</source>
        <translation>Prozent (%):</translation>
    </message>
    <message>
        <source>Percent...</source>
        <translation>Prozent...</translation>
    </message>
    <message>
        <source>Width (in pixels):</source>
        <translation>Breite (in Pixeln):</translation>
    </message>
    <message>
        <source>Height (in pixels):</source>
        <translation>Höhe (in Pixeln):</translation>
    </message>
    <message>
        <source>Size...</source>
        <translation>Größe...</translation>
    </message>
    <message>
        <source>Width (in inches):</source>
        <translation>Breite (in Zoll):</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>Height (in inches):</source>
        <translation>Höhe (in Zoll):</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Preserve aspect ratio</source>
        <translation>Seitenverhältnis beibehalten</translation>
    </message>
    <message>
        <source>Apply filter:</source>
        <translation>Filter anwenden:</translation>
    </message>
    <message>
        <source>Width (in inches)</source>
        <translation>Breite (in Zoll)</translation>
    </message>
    <message>
        <source>Width (in cm)</source>
        <translation>Breite (in cm)</translation>
    </message>
    <message>
        <source>Height (in inches)</source>
        <translation>Höhe (in Zoll)</translation>
    </message>
    <message>
        <source>Height (in cm)</source>
        <translation>Höhe (in cm)</translation>
    </message>
    <message>
        <source>50% (Half size)</source>
        <translation>50 % (halbe Größe)</translation>
    </message>
    <message>
        <source>200% (Double size)</source>
        <translation>200 % (doppelte Größe)</translation>
    </message>
    <message>
        <source>Unit:</source>
        <translation>Einheit:</translation>
    </message>
</context>
<context>
    <name>RunJob</name>
    <message>
        <source>Unknown task &quot;%1&quot;: ignored</source>
        <translation>Unbekannte Aufgabe „%1“: ignoriert</translation>
    </message>
    <message>
        <source>Output directory: </source>
        <translation>Ausgabeordner: </translation>
    </message>
    <message>
        <source>Selected tasks: </source>
        <translation>Ausgewählte Aufgaben: </translation>
    </message>
    <message>
        <source>Settings: </source>
        <translation>Einstellungen: </translation>
    </message>
    <message>
        <source>  Keep image timestamps</source>
        <translation>  Zeitstempel der Bilder beibehalten</translation>
    </message>
    <message>
        <source>  Preserve folder structure</source>
        <translation>  Ordnerstruktur beibehalten</translation>
    </message>
    <message>
        <source>  Preserve folder structure below the added folders</source>
        <translation>  Ordnerstruktur unterhalb der hinzugefügten Ordner beibehalten</translation>
    </message>
    <message>
        <source>  Turn images upright (EXIF orientation)</source>
        <translation>  Bilder aufrichten (EXIF-Ausrichtung)</translation>
    </message>
    <message>
        <source>  Convert colours to sRGB</source>
        <translation>  Farben in sRGB umwandeln</translation>
    </message>
</context>
<context>
    <name>RunOutputPlan</name>
    <message>
        <source>Named %1: an earlier image of this run is named %2</source>
        <translation>Benannt %1: ein früheres Bild dieses Laufs heißt %2</translation>
    </message>
</context>
<context>
    <name>RunReason</name>
    <message>
        <source>not an image this program can read</source>
        <translation>kein Bild, das dieses Programm lesen kann</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>output exists, would be overwritten</source>
        <translation>Ausgabe vorhanden, würde überschrieben</translation>
    </message>
    <message>
        <source>output exists</source>
        <translation>Ausgabe vorhanden</translation>
    </message>
    <message>
        <source>no encoder for the output format</source>
        <translation>kein Encoder für das Ausgabeformat</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>1 error</source>
        <translation>1 Fehler</translation>
    </message>
    <message>
        <source>%1 errors</source>
        <translation>%1 Fehler</translation>
    </message>
    <message>
        <source>Done: %1 written, %2 skipped, %3 in %4</source>
        <translation>Fertig: %1 geschrieben, %2 übersprungen, %3 in %4</translation>
    </message>
    <message>
        <source>The file is cut short or damaged.</source>
        <translation>Die Datei ist unvollständig oder beschädigt.</translation>
    </message>
    <message>
        <source>This variant of the format is not supported.</source>
        <translation>Diese Variante des Formats wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>The file is not an image of a known format.</source>
        <translation>Die Datei ist kein Bild in einem bekannten Format.</translation>
    </message>
</context>
<context>
    <name>Sharding</name>
    <message>
        <source>--shard auto: %1=&apos;%2&apos; is not a whole number</source>
        <translation>--shard auto: %1=„%2“ ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>Slurm job array</source>
        <translation>Slurm-Job-Array</translation>
    </message>
    <message>
        <source>SLURM_ARRAY_TASK_ID=%1 is not min + a multiple of the step (SLURM_ARRAY_TASK_MIN=%2, SLURM_ARRAY_TASK_STEP=%3)</source>
        <translation>SLURM_ARRAY_TASK_ID=%1 ist nicht das Minimum plus ein Vielfaches der Schrittweite (SLURM_ARRAY_TASK_MIN=%2, SLURM_ARRAY_TASK_STEP=%3)</translation>
    </message>
    <message>
        <source>SLURM_ARRAY_TASK_ID is set, but neither SLURM_ARRAY_TASK_COUNT nor SLURM_ARRAY_TASK_MAX; give --shard-count N</source>
        <translation>SLURM_ARRAY_TASK_ID ist gesetzt, aber weder SLURM_ARRAY_TASK_COUNT noch SLURM_ARRAY_TASK_MAX; geben Sie --shard-count N an</translation>
    </message>
    <message>
        <source>Kubernetes indexed Job</source>
        <translation>indizierter Kubernetes-Job</translation>
    </message>
    <message>
        <source>JOB_COMPLETION_INDEX is set, but not the number of shares; give --shard-count N (the Job&apos;s completions)</source>
        <translation>JOB_COMPLETION_INDEX ist gesetzt, aber nicht die Zahl der Anteile; geben Sie --shard-count N an (die completions des Jobs)</translation>
    </message>
    <message>
        <source>GNU parallel</source>
        <translation>GNU parallel</translation>
    </message>
    <message>
        <source>PARALLEL_SEQ counts from 1, not 0</source>
        <translation>PARALLEL_SEQ zählt ab 1, nicht ab 0</translation>
    </message>
    <message>
        <source>PARALLEL_SEQ is set, but not the number of shares; give --shard-count N (the number of jobs)</source>
        <translation>PARALLEL_SEQ ist gesetzt, aber nicht die Zahl der Anteile; geben Sie --shard-count N an (die Zahl der Jobs)</translation>
    </message>
    <message>
        <source>found none of SLURM_ARRAY_TASK_ID (Slurm job array), JOB_COMPLETION_INDEX (Kubernetes indexed Job) or PARALLEL_SEQ (GNU parallel); give --shard K/N instead</source>
        <translation>keine der Variablen SLURM_ARRAY_TASK_ID (Slurm-Job-Array), JOB_COMPLETION_INDEX (indizierter Kubernetes-Job) oder PARALLEL_SEQ (GNU parallel) gefunden; geben Sie stattdessen --shard K/N an</translation>
    </message>
    <message>
        <source>the number of shares must be from 1 to %1, not %2</source>
        <translation>die Zahl der Anteile muss zwischen 1 und %1 liegen, nicht %2</translation>
    </message>
    <message>
        <source>share %1 is not below the number of shares, %2 (%3)</source>
        <translation>Anteil %1 liegt nicht unter der Zahl der Anteile, %2 (%3)</translation>
    </message>
    <message>
        <source>--shard auto: share %1/%2 from the %3 (%4)</source>
        <translation>--shard auto: Anteil %1/%2, Quelle: %3 (%4)</translation>
    </message>
</context>
<context>
    <name>TaskCaptions</name>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>FastLinear</source>
        <translation>Schnell linear</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>Hermite</source>
        <translation>Hermite</translation>
    </message>
    <message>
        <source>Bell</source>
        <translation>Glocke</translation>
    </message>
    <message>
        <source>BSpline</source>
        <translation>B-Spline</translation>
    </message>
    <message>
        <source>Lanczos3</source>
        <translation>Lanczos3</translation>
    </message>
    <message>
        <source>Mitchell</source>
        <translation>Mitchell</translation>
    </message>
    <message>
        <source>Nearest</source>
        <translation>Nächster Nachbar</translation>
    </message>
    <message>
        <source>Bilinear </source>
        <translation>Bilinear </translation>
    </message>
    <message>
        <source>Bicubic</source>
        <translation>Bikubisch</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Kanten</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>HighPass1</source>
        <translation>Hochpass 1</translation>
    </message>
    <message>
        <source>HighPass2</source>
        <translation>Hochpass 2</translation>
    </message>
    <message>
        <source>HighPass3</source>
        <translation>Hochpass 3</translation>
    </message>
    <message>
        <source>LowPass1</source>
        <translation>Tiefpass 1</translation>
    </message>
    <message>
        <source>LowPass2</source>
        <translation>Tiefpass 2</translation>
    </message>
    <message>
        <source>90 degrees</source>
        <translation>90 Grad</translation>
    </message>
    <message>
        <source>180 degrees</source>
        <translation>180 Grad</translation>
    </message>
    <message>
        <source>270 degrees</source>
        <translation>270 Grad</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>BMP</source>
        <translation>BMP</translation>
    </message>
    <message>
        <source>GIF</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>TIFF</source>
        <translation>TIFF</translation>
    </message>
    <message>
        <source>WebP</source>
        <translation>WebP</translation>
    </message>
    <message>
        <source>AVIF</source>
        <translation>AVIF</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>long edge %1</source>
        <translation>lange Kante %1</translation>
    </message>
    <message>
        <source>Resize (%1%2)</source>
        <translation>Größe ändern (%1%2)</translation>
    </message>
    <message>
        <source>, shrink only</source>
        <translation>, nur verkleinern</translation>
    </message>
    <message>
        <source>Watermark (Image, Text)</source>
        <translation>Wasserzeichen (Bild, Text)</translation>
    </message>
    <message>
        <source>Watermark (Image)</source>
        <translation>Wasserzeichen (Bild)</translation>
    </message>
    <message>
        <source>Watermark (Text)</source>
        <translation>Wasserzeichen (Text)</translation>
    </message>
    <message>
        <source>Convert (%1)</source>
        <translation>Konvertieren (%1)</translation>
    </message>
    <message>
        <source>Rename (prefix+</source>
        <translation>Umbenennen (Präfix+</translation>
    </message>
    <message>
        <source>Rename (</source>
        <translation>Umbenennen (</translation>
    </message>
    <message>
        <source>Effects: Rotate (%1)</source>
        <translation>Effekte: Drehen (%1)</translation>
    </message>
    <message>
        <source>Effects: Colorize (H:%1, S:%2, L:%3)</source>
        <translation>Effekte: Einfärben (F:%1, S:%2, H:%3)</translation>
    </message>
    <message>
        <source>Effects: Adjustment (B:%1, C:%2, S:%3)</source>
        <translation>Effekte: Anpassung (H:%1, K:%2, S:%3)</translation>
    </message>
    <message>
        <source>Effects: Crop (%1, %2, %3, %4)</source>
        <translation>Effekte: Zuschneiden (%1, %2, %3, %4)</translation>
    </message>
    <message>
        <source>Effects: Filter (%1)</source>
        <translation>Effekte: Filter (%1)</translation>
    </message>
    <message>
        <source>Effects: Round (%1, %2)</source>
        <translation>Effekte: Runde Ecken (%1, %2)</translation>
    </message>
    <message>
        <source>Effects: Contrast (%1)</source>
        <translation>Effekte: Kontrast (%1)</translation>
    </message>
    <message>
        <source>Effects: %1 (%2)</source>
        <translation>Effekte: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>TaskCatalogue</name>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Resize...</source>
        <translation>Größe ändern...</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Wasserzeichen</translation>
    </message>
    <message>
        <source>Watermark...</source>
        <translation>Wasserzeichen...</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
    <message>
        <source>Convert...</source>
        <translation>Konvertieren...</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Umbenennen...</translation>
    </message>
    <message>
        <source>Remove Info</source>
        <translation>Infos entfernen</translation>
    </message>
    <message>
        <source>Remove info</source>
        <translation>Infos entfernen</translation>
    </message>
    <message>
        <source>Remove EXIF</source>
        <translation>EXIF entfernen</translation>
    </message>
    <message>
        <source>Remove location</source>
        <translation>Standort entfernen</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Flip vertical</source>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Effects: Flip Vertical</source>
        <translation>Effekte: Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Flip horizontal</source>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Effects: Flip Horizontal</source>
        <translation>Effekte: Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>Einfärben</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Anpassung</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Round</source>
        <translation>Runde Ecken</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>Effects: Shadow</source>
        <translation>Effekte: Schatten</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>Effects: Grayscale</source>
        <translation>Effekte: Graustufen</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>Effects: Sepia</source>
        <translation>Effekte: Sepia</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Tontrennung</translation>
    </message>
</context>
<context>
    <name>TaskDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>TaskFile</name>
    <message>
        <source>Zephrane Tasks (*.ztf)</source>
        <translation>Zephrane-Aufgaben (*.ztf)</translation>
    </message>
</context>
<context>
    <name>TaskListModel</name>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
</context>
<context>
    <name>TaskParameters</name>
    <message>
        <source>another value keeps the source&apos;s setting</source>
        <translation>ein anderer Wert behält die Einstellung der Quelle bei</translation>
    </message>
    <message>
        <source>another value resizes nothing</source>
        <translation>bei einem anderen Wert wird die Größe nicht geändert</translation>
    </message>
    <message>
        <source>0 keeps the size, a negative percentage counts as its absolute value</source>
        <translation>0 behält die Größe bei, ein negativer Prozentsatz zählt mit seinem Betrag</translation>
    </message>
    <message>
        <source>0 keeps the width, a negative width counts as its absolute value</source>
        <translation>0 behält die Breite bei, eine negative Breite zählt mit ihrem Betrag</translation>
    </message>
    <message>
        <source>0 keeps the height, a negative height counts as its absolute value</source>
        <translation>0 behält die Höhe bei, eine negative Höhe zählt mit ihrem Betrag</translation>
    </message>
    <message>
        <source>0 or less resizes nothing</source>
        <translation>bei 0 oder weniger wird die Größe nicht geändert</translation>
    </message>
    <message>
        <source>another value keeps the source&apos;s format</source>
        <translation>ein anderer Wert behält das Format der Quelle bei</translation>
    </message>
    <message>
        <source>another value leaves the extension as it is</source>
        <translation>ein anderer Wert lässt die Dateiendung unverändert</translation>
    </message>
    <message>
        <source>another value leaves the image as it is</source>
        <translation>ein anderer Wert lässt das Bild unverändert</translation>
    </message>
    <message>
        <source>0 or less leaves the corners; a wider rounding follows its curve, cut at the image&apos;s edges</source>
        <translation>0 oder weniger lässt die Ecken unverändert; eine breitere Rundung folgt ihrer Kurve, an den Bildrändern abgeschnitten</translation>
    </message>
    <message>
        <source>0 or less leaves the corners; a taller rounding follows its curve, cut at the image&apos;s edges</source>
        <translation>0 oder weniger lässt die Ecken unverändert; eine höhere Rundung folgt ihrer Kurve, an den Bildrändern abgeschnitten</translation>
    </message>
    <message>
        <source>Levels:</source>
        <translation>Stufen:</translation>
    </message>
</context>
<context>
    <name>TaskPickerDialog</name>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>A new version is available: %1

Do you want to visit the download page now?</source>
        <translation>Eine neue Version ist verfügbar: %1

Möchten Sie jetzt die Download-Seite besuchen?</translation>
    </message>
</context>
<context>
    <name>Watermark</name>
    <message>
        <source>Watermark picture not found: %1</source>
        <translation>Wasserzeichenbild nicht gefunden: %1</translation>
    </message>
</context>
<context>
    <name>WatermarkDialog</name>
    <message>
        <source>Watermark</source>
        <translation>Wasserzeichen</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Watermark image:</source>
        <translation>Wasserzeichenbild:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Deckkraft:</translation>
    </message>
    <message>
        <source>Margin X:</source>
        <translation>Rand X:</translation>
    </message>
    <message>
        <source>Margin Y:</source>
        <translation>Rand Y:</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Schriftart...</translation>
    </message>
    <message>
        <source>Use file name as text</source>
        <translation>Dateinamen als Text verwenden</translation>
    </message>
    <message>
        <source>Watermark text:</source>
        <translation>Wasserzeichentext:</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>Winkel:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Please specify watermark image or text.</source>
        <translation>Bitte geben Sie ein Wasserzeichenbild oder einen Text an.</translation>
    </message>
</context>
<context>
    <name>Zephrane</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top Center</source>
        <translation>Oben Mitte</translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Bottom Center</source>
        <translation>Unten Mitte</translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>The help file is not found. Please re-install the program.</source>
        <translation>Die Hilfedatei wurde nicht gefunden. Bitte installieren Sie das Programm neu.</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Searching for images...</source>
        <translation>Suche nach Bildern...</translation>
    </message>
    <message>
        <source>found</source>
        <translation>gefunden</translation>
    </message>
    <message>
        <source>Adding images...</source>
        <translation>Bilder werden hinzugefügt...</translation>
    </message>
    <message>
        <source>of</source>
        <translation>von</translation>
    </message>
    <message>
        <source>Applying effects...</source>
        <translation>Effekte werden angewendet...</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Verarbeitung</translation>
    </message>
    <message>
        <source>Processed:</source>
        <translation>Verarbeitet:</translation>
    </message>
    <message>
        <source>Errors:</source>
        <translation>Fehler:</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Quelle:</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>Ausgabe:</translation>
    </message>
    <message>
        <source>Time elapsed:</source>
        <translation>Verstrichene Zeit:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Gesamt:</translation>
    </message>
    <message>
        <source>Time remaining:</source>
        <translation>Verbleibende Zeit:</translation>
    </message>
    <message>
        <source>Stop processing after the image in hand?</source>
        <translation>Die Verarbeitung nach dem aktuellen Bild beenden?</translation>
    </message>
    <message>
        <source>The output folder cannot be used.</source>
        <translation>Der Ausgabeordner kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The desktop found no program to open &quot;%1&quot;. Install one (for example xdg-utils) or open it by hand.</source>
        <translation>Der Desktop hat kein Programm gefunden, um „%1“ zu öffnen. Installieren Sie eines (zum Beispiel xdg-utils) oder öffnen Sie die Datei von Hand.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not rotated. Only JPEG files can be turned here, and the file and its folder must be writable.</source>
        <translation>„%1“ wurde nicht gedreht. Nur JPEG-Dateien lassen sich hier drehen, und Datei und Ordner müssen beschreibbar sein.</translation>
    </message>
    <message>
        <source>image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>selected</source>
        <translation>ausgewählt</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>Effort:</source>
        <translation>Aufwand:</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Verlustfrei</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Geschwindigkeit:</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Kodierer:</translation>
    </message>
    <message>
        <source>Turn images upright (EXIF orientation)</source>
        <translation>Bilder aufrichten (EXIF-Ausrichtung)</translation>
    </message>
    <message>
        <source>Resize by long edge</source>
        <translation>Größe nach langer Kante ändern</translation>
    </message>
    <message>
        <source>Long edge (in pixels):</source>
        <translation>Lange Kante (in Pixeln):</translation>
    </message>
    <message>
        <source>Shrink only (never enlarge)</source>
        <translation>Nur verkleinern (nie vergrößern)</translation>
    </message>
    <message>
        <source>Convert colours to sRGB</source>
        <translation>Farben in sRGB umwandeln</translation>
    </message>
    <message>
        <source>Target file size (KB, 0 = off):</source>
        <translation>Zieldateigröße (KB, 0 = aus):</translation>
    </message>
    <message>
        <source>Insert token</source>
        <translation>Platzhalter einfügen</translation>
    </message>
    <message>
        <source>Some values in %1 were outside their range and have been changed:</source>
        <translation>Einige Werte in %1 lagen außerhalb ihres Bereichs und wurden geändert:</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>already exists. Would you like to replace it?</source>
        <translation>ist bereits vorhanden. Möchten Sie sie ersetzen?</translation>
    </message>
    <message>
        <source>Recompress JPEG sources without decoding</source>
        <translation>JPEG-Quellen ohne Dekodieren neu komprimieren</translation>
    </message>
</context>
</TS>
