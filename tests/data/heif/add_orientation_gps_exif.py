import struct, sys
# Little-endian TIFF: IFD0 {Orientation=6, GPSInfo->gps}, GPS IFD {VersionID, LatitudeRef N, Latitude 48/1 8/1 30/1}
def ifd(entries, next_off=0):
    b = struct.pack('<H', len(entries))
    for tag, typ, count, val in entries:
        b += struct.pack('<HHI', tag, typ, count) + val
    return b + struct.pack('<I', next_off)
ifd0_off = 8
ifd0_len = 2 + 2*12 + 4
gps_off = ifd0_off + ifd0_len
gps_len = 2 + 3*12 + 4
rat_off = gps_off + gps_len
ifd0 = ifd([(0x0112, 3, 1, struct.pack('<HH', 6, 0)), (0x8825, 4, 1, struct.pack('<I', gps_off))])
gps = ifd([(0x0000, 1, 4, bytes([2,2,0,0])), (0x0001, 2, 2, b'N\0\0\0'), (0x0002, 5, 3, struct.pack('<I', rat_off))])
rats = struct.pack('<6I', 48,1, 8,1, 30,1)
tiff = b'II*\0' + struct.pack('<I', 8) + ifd0 + gps + rats
app1 = b'Exif\0\0' + tiff
src = open(sys.argv[1],'rb').read()
# drop existing APP1 segments
out = bytearray(src[:2]); pos = 2
while src[pos] == 0xFF and src[pos+1] in range(0xE0, 0xF0):
    n = struct.unpack('>H', src[pos+2:pos+4])[0]
    if src[pos+1] != 0xE1: out += src[pos:pos+2+n]
    pos += 2+n
out += b'\xFF\xE1' + struct.pack('>H', len(app1)+2) + app1 + src[pos:]
open(sys.argv[2],'wb').write(out)
