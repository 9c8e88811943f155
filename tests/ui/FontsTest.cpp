// The faces: both windows share one table of stand-ins for the Windows faces, so the results
// window draws in the same face whether it is built alone or in the running program.
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tallimo {
namespace {

// The faces the results window resolves, from a fresh process: the substitution table is
// the whole process's, so only a new one shows what a window built in that order sees.
std::string ProbeFaces(const char* how) {
    QProcess probe;
    probe.start(QStringLiteral(TALLIMO_FACE_PROBE), {QString::fromLatin1(how)});
    EXPECT_TRUE(probe.waitForFinished(60000)) << how;
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << how;
    return probe.readAllStandardOutput().toStdString();
}

TEST(Fonts, ResultsWindowResolvesTheSameFacesAloneAfterTheCalculatorWindowAndInTheProgram) {
    const std::string alone = ProbeFaces("alone");
    ASSERT_EQ(std::count(alone.begin(), alone.end(), '\n'), 2) << alone;
    EXPECT_EQ(ProbeFaces("after-calculator"), alone);
    EXPECT_EQ(ProbeFaces("program"), alone);
}

} // namespace
} // namespace tallimo
