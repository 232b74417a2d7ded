/*
 * Checks that replacing a file by way of a temporary one leaves the whole old or the whole new
 * contents, wherever the write stops. AtomicWrite takes the data through write() and puts the file
 * in place in commit(), reporting its steps to a fault hook. The tests use that hook to throw or
 * to end a forked child, then read the target and list the folder. The rest covers the clean-up of
 * stale temporaries, the file mode and the error text.
 */
#include "support/AtomicWrite.h"

#include "TestFiles.h"
#include "TestPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Step = AtomicWrite::Step;

const QByteArray kOld = "the old contents, complete";
// Much longer than the old contents and with a tail of its own, so a cut-off copy equals neither
// of the two.
const QByteArray kNew = QByteArray(200000, 'n') + "the new contents, complete";

// The hook is shared by the whole class. Clearing it in a destructor also works when an ASSERT
// leaves the test early, so later tests run without faults.
struct HookReset {
    ~HookReset() { AtomicWrite::setFaultHook({}); }
};

// Writes kNew over path the way every writer does, the hook interrupting it.
void writeNew(const QString &path, const AtomicWrite::FaultHook &hook, bool stopMidData = false)
{
    // Set before the object exists, so a step reported during construction reaches the hook too.
    AtomicWrite::setFaultHook(hook);
    AtomicWrite write(path);
    // _exit ends the process without running destructors, so nothing tidies up the half-written
    // temporary, just as in a real crash.
    if (stopMidData) {
        write.write(kNew.left(kNew.size() / 2));
        ::_exit(0);
    }
    write.write(kNew);
    write.commit();
}

// The temporaries' names start with a dot, so the listing needs QDir::Hidden to show them.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".zephrane-"));
}
}  // namespace

// A write that fails (an exception) or is cut short (the process ends) at any
// step leaves the old file or the complete new one; a failure leaves no
// temporary file, a crash one that the next clean-up removes.
TEST(AtomicWrite, InterruptedAtEachStepLeavesTheOldOrTheNewFile)
{
    HookReset reset;
    enum class Expect { Old, New };
    struct Case {
        const char *label;
        Step step;
        bool crash;
        bool midData;  // the process ends with half the data written
        // Changes from Old to New at the rename: a stop at BeforeRename leaves the target alone,
        // one at BeforeFolderSync finds the new file already in place.
        Expect expect;
    } cases[] = {
        {"crash amid the data", Step::Created, true, true, Expect::Old},
        {"throw after create", Step::Created, false, false, Expect::Old},
        {"crash after create", Step::Created, true, false, Expect::Old},
        {"throw before sync", Step::BeforeSync, false, false, Expect::Old},
        {"crash before sync", Step::BeforeSync, true, false, Expect::Old},
        {"throw before rename", Step::BeforeRename, false, false, Expect::Old},
        {"crash before rename", Step::BeforeRename, true, false, Expect::Old},
        {"throw before folder sync", Step::BeforeFolderSync, false, false, Expect::New},
        {"crash before folder sync", Step::BeforeFolderSync, true, false, Expect::New},
        {"crash when done", Step::Done, true, false, Expect::New},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.jpg");
        writeBytes(path, kOld);
        const AtomicWrite::FaultHook hook = [&](Step s) {
            // In the midData case the hook stays quiet, since writeNew itself ends the process
            // halfway.
            if (s != c.step || c.midData)
                return;
            if (c.crash)
                ::_exit(0);
            throw std::runtime_error("injected");
        };
        if (c.crash) {
            // The crash has to happen in a child, or it would end the test run. The child leaves
            // through _exit so that it never returns into the test framework. Status 0 comes from
            // the planned crash; 1 means that the write finished or threw, so the step was not
            // reached.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                try {
                    writeNew(path, hook, c.midData);
                } catch (...) {
                }
                ::_exit(1);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.label;
        } else {
            EXPECT_THROW(writeNew(path, hook), std::runtime_error) << c.label;
            AtomicWrite::setFaultHook({});
            // A throw unwinds the stack and gives the writer the chance to tidy up, so no
            // temporary may remain here, unlike after _exit.
            EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << c.label;
        }
        EXPECT_EQ(readBytes(path), c.expect == Expect::Old ? kOld : kNew) << c.label;
        // What a crash left, a later run clears; nothing else is touched.
        AtomicWrite::removeStaleTemporaries(dir.path());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.jpg"})
            << c.label;
    }
}

TEST(AtomicWrite, TemporariesOfLiveWritersStay)
{
    QTemporaryDir dir;
    AtomicWrite open(dir.filePath("a.png"));                            // this process is alive: not stale
    writeBytes(dir.filePath(".b.png.zephrane-999999999-abcdef"), "x");  // no such process
    writeBytes(dir.filePath(".c.png.tmp-1-abcdef"), "x");               // not ours
    // The result counts removed files. Just the .b.png one goes: it has the right marker and a
    // process number that is not in use.
    EXPECT_EQ(AtomicWrite::removeStaleTemporaries(dir.path()), 1);
    EXPECT_TRUE(QFile::exists(open.tempPath()));
    EXPECT_TRUE(QFile::exists(dir.filePath(".c.png.tmp-1-abcdef")));
    EXPECT_TRUE(AtomicWrite::isTemporaryName(QFileInfo(open.tempPath()).fileName()));
}

TEST(AtomicWrite, KeepsTheTargetsModeAndNamesTheTargetOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.txt");
    writeBytes(path, kOld);
    // The new file replaces the old one by rename and would bring its own mode along, so the mode
    // has to be carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        AtomicWrite write(path);
        write.write(kNew);
        write.commit();
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const QString nowhere = dir.filePath("missing/out.png");
    try {
        // The constructor already has to fail, before any data is passed in, and its message names
        // the target, not the temporary.
        AtomicWrite write(nowhere);
        FAIL() << "a folder that does not exist takes no file";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  "Cannot write " + nowhere + ": No such file or directory");
    }
}
