/*
 * Runs xmllint against the schema whose path is compiled in as QUILLFEN_IOF_SCHEMA. It fails the
 * running test on a missing tool, a missing schema, a timeout, a non-zero exit or a missing
 * verdict.
 */
#include "IofSchema.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

void validateAgainstIofSchema(const QString &path)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QFAIL("xmllint is not installed: scripts/install-deps.sh installs it");
    const QString schema = QStringLiteral(QUILLFEN_IOF_SCHEMA);
    QVERIFY2(QFileInfo::exists(schema), qPrintable(QStringLiteral("the IOF schema is not at %1").arg(schema)));
    QProcess process;
    process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, path});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray output = process.readAllStandardError();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output.constData());
    // A zero exit alone is not taken as proof: xmllint reports success on stderr with the word
    // validates.
    QVERIFY(output.contains("validates"));
}
