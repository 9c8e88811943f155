// The faces: both windows share one table of stand-ins for the Windows faces, so the results
// window draws in the same face whether it is built alone or in the running program.
#include <QProcess>

#include <gtest/gtest.h>

namespace tallimo {
namespace {

// The faces the results window resolves, from a fresh process: the substitution table is
// the whole process's, so only a new one shows what a window built in that order sees.
QString ProbeFaces(const char* how) {
    QProcess probe;
    probe.start(QStringLiteral(TALLIMO_FACE_PROBE), {QString::fromLatin1(how)});
    EXPECT_TRUE(probe.waitForFinished(60000)) << how;
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << how;
    return QString::fromUtf8(probe.readAllStandardOutput());
}

TEST(Fonts, ResultsWindowAloneResolvesTheFacesOfTheRunningProgram) {
    const QString alone = ProbeFaces("alone");
    const QString program = ProbeFaces("program");
    ASSERT_EQ(alone.count(QLatin1Char('\n')), 2) << alone.toStdString();
    EXPECT_EQ(alone, program);
}

} // namespace
} // namespace tallimo
