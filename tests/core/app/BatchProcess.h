#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Runs `zephrane --batch ARGS...` headless and collects what it says.
struct BatchResult {
    int exitCode = -1;
    QString out, err;
};

// `variables` are set in its environment, where no scheduler's are: what
// --shard auto reads comes from the test alone. It speaks English unless
// `variables` choose another language, whatever the tester's locale.
inline BatchResult runBatch(const QStringList &args, const QList<QPair<QString, QString>> &variables = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANGUAGE", "en");
    env.insert("LC_ALL", "C.UTF-8");
    for (const QString &name : env.keys()) {
        if (name.startsWith("SLURM_") || name == "JOB_COMPLETION_INDEX" || name == "PARALLEL_SEQ")
            env.remove(name);
    }
    for (const auto &[name, value] : variables)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZEPHRANE_EXECUTABLE), QStringList{"--batch"} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

inline void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
