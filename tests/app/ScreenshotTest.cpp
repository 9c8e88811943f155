// Writes pictures of both windows, the results window with the worked example's report,
// to the build folder for a person to look at: calculator-window.png, results-window.png.
#include "AppTestSupport.h"

#include <QDir>
#include <QTest>

namespace tallimo::test {
namespace {

using Screenshots = WindowsFixture;

TEST_F(Screenshots, WritesBothWindowsWithTheWorkedExample) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    enterWorkedExample();
    pressCalculate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));

    const QDir folder(QStringLiteral(TALLIMO_APP_TEST_OUTPUT_DIR));
    const QString calculator = folder.filePath(QStringLiteral("calculator-window.png"));
    const QString results = folder.filePath(QStringLiteral("results-window.png"));
    EXPECT_TRUE(form.grab().save(calculator));
    EXPECT_TRUE(display.grab().save(results));
    EXPECT_EQ(QImage(calculator).size(), QSize(549, 443));
    EXPECT_FALSE(QImage(results).isNull());
}

} // namespace
} // namespace tallimo::test
