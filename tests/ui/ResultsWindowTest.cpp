// The results window: its layout, where it opens, the keys, closing, and saving the report
// with every way a save can fail.
#include "ui/ResultsWindow.h"

#include "report/RtfWriter.h"
#include "tests/support/DarkPalette.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/WorkedExample.h"
#include "ui/RichTextEditView.h"
#include "ui/SaveFile.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace tallimo {
namespace {

using test::DarkTheme;
using test::ExpectNoOverlaps;
using test::ExpectTextsFitTheirBoxes;
using test::FakeDialogs;
using test::ShowWorkedExample;

const QString kWordType = QString::fromLatin1(kSaveFirstType);
const QString kRtfType = QString::fromLatin1(kSaveSecondType);

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString CannotCreate(const QString& path) {
    return QString::fromLatin1(kCannotCreateFile) + QDir::toNativeSeparators(path);
}

// Holds every file this process writes below the given size, with SIGXFSZ ignored, so a
// write past it fails with EFBIG the way a full disk fails it; restores both afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

// The controls of a results window, found by their names.
QTextEdit* ReportEdit(const ResultsWindow& window) {
    return window.findChild<QTextEdit*>(QStringLiteral("reportView"));
}
QPushButton* SaveButton(const ResultsWindow& window) {
    return window.findChild<QPushButton*>(QStringLiteral("saveButton"));
}
QPushButton* CloseButton(const ResultsWindow& window) {
    return window.findChild<QPushButton*>(QStringLiteral("closeButton"));
}

class ResultsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    void showReport() {
        ShowWorkedExample(window.reportView());
        window.showResults();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QTextEdit* edit() { return ReportEdit(window); }
    QPushButton* saveButton() { return SaveButton(window); }
    QPushButton* closeButton() { return CloseButton(window); }
    QString text() { return edit()->toPlainText(); }
    QString path(const QString& name) { return folder.filePath(name); }
    QByteArray savedRtf() { return QByteArray::fromStdString(WriteRtf(ReadDocument(*edit()->document()))); }

    void answerSave(const QString& fileName, const QString& type = kWordType) {
        dialogs.saveAnswers.push_back(SaveFileAnswer{fileName, type});
    }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    ResultsWindow window;
};

TEST_F(ResultsWindowTest, HasItsCaptionFixedSizeFontsAndSettings) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Display"));
    EXPECT_EQ(window.size(), QSize(702, 459));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window.testAttribute(Qt::WA_QuitOnClose)) << "closing it must not end the program";
    EXPECT_EQ(window.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(window.font().pointSize(), 8);
    EXPECT_EQ(window.palette().color(QPalette::Window), window.palette().color(QPalette::Button));

    EXPECT_EQ(saveButton()->text(), QStringLiteral("&Save"));
    EXPECT_EQ(closeButton()->text(), QStringLiteral("&Close"));
    for (QPushButton* button : {saveButton(), closeButton()})
        EXPECT_FALSE(button->isDefault()) << "no default button";

    QTextEdit* view = edit();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isReadOnly());
    EXPECT_TRUE(view->acceptRichText());
    EXPECT_EQ(view->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(view->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(view->font().bold());
}

TEST_F(ResultsWindowTest, ButtonsFitTheirCaptionsAndNoControlOverlapsAnother) {
    showReport();
    ExpectTextsFitTheirBoxes(window);
    ExpectNoOverlaps(window);
}

TEST_F(ResultsWindowTest, OpensCentredWithTheFocusOnSaveAndLaterWhereItWas) {
    showReport();
    const QRect desktop = window.screen()->availableGeometry();
    const QPoint offCentre = window.frameGeometry().center() - desktop.center();
    EXPECT_LE(std::abs(offCentre.x()), 2) << window.frameGeometry().center().x();
    EXPECT_LE(std::abs(offCentre.y()), 2) << window.frameGeometry().center().y();
    EXPECT_GE(window.x(), 0);
    EXPECT_GE(window.y(), 0);
    EXPECT_TRUE(saveButton()->hasFocus());
    EXPECT_EQ(edit()->document()->blockCount(), 19);

    window.move(10, 20);
    const QPoint moved = window.pos();
    window.hide();
    edit()->setFocus();
    window.showResults();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.pos(), moved);
    // The focus the window gives when it is active (the offscreen platform does not always
    // activate a window shown again).
    EXPECT_EQ(window.focusWidget(), saveButton());
}

TEST_F(ResultsWindowTest, EveryActivationRestoresTheClientSize) {
    showReport();
    window.hide();
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resize(300, 200);
    window.showResults();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.size(), QSize(702, 459));
    EXPECT_EQ(window.minimumSize(), QSize(702, 459));
    EXPECT_EQ(window.maximumSize(), QSize(702, 459));
}

TEST_F(ResultsWindowTest, TabOrderIsSaveCloseView) {
    showReport();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(closeButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(edit()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(saveButton()->hasFocus()) << "Tab leaves the view rather than inserting a tab";
}

TEST_F(ResultsWindowTest, EnterPressesOnlyTheFocusedButtonAndEscNone) {
    showReport();
    const QString report = text();

    edit()->setFocus();
    edit()->moveCursor(QTextCursor::End);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(edit(), key);
    EXPECT_EQ(text(), report) << "Enter breaks no line";
    EXPECT_EQ(edit()->document()->blockCount(), 19);
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_TRUE(window.isVisible());

    saveButton()->setFocus();
    QTest::keyClick(saveButton(), Qt::Key_Escape);
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(saveButton(), Qt::Key_Return);
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(window.isVisible());

    closeButton()->setFocus();
    QTest::keyClick(closeButton(), Qt::Key_Enter);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
}

// Every way of closing the window only hides it and keeps its text.
struct ClosingCase {
    const char* name;
    void (*close)(ResultsWindow& window);
};

void PrintTo(const ClosingCase& c, std::ostream* out) {
    *out << c.name;
}

class Closing : public ResultsWindowTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(Closing, OnlyHidesAndKeepsTheText) {
    showReport();
    edit()->moveCursor(QTextCursor::End);
    edit()->insertPlainText(QStringLiteral(" noted"));
    const QString before = text();
    GetParam().close(window);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(text(), before);
    window.showResults();
    EXPECT_EQ(text(), before);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ResultsWindow, Closing,
    ::testing::Values(ClosingCase{"CloseButton", [](ResultsWindow& window) { CloseButton(window)->click(); }},
                      ClosingCase{"CloseBoxOrAltF4", [](ResultsWindow& window) { window.close(); }},
                      ClosingCase{"CalculatesHide", [](ResultsWindow& window) { window.hide(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsWindowTest, FirstSaveOffersTheFirstTypeAndNoNameAndCancelWritesNothing) {
    showReport();
    saveButton()->click();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    const SaveFileRequest& request = dialogs.saveRequests.front();
    EXPECT_EQ(request.title, QString::fromLatin1(kSaveTitle));
    EXPECT_EQ(request.filter, QString::fromLatin1(kSaveFileTypes));
    EXPECT_EQ(request.selectedFilter, kWordType);
    EXPECT_EQ(request.defaultSuffix, QString::fromLatin1(kSaveDefaultSuffix));
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(window.isVisible());

    // A cancel is no confirmed choice: the next use offers the first use's again.
    saveButton()->click();
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].selectedFilter, kWordType);
    EXPECT_TRUE(dialogs.saveRequests[1].fileName.isEmpty());
}

TEST_F(ResultsWindowTest, SavesTheViewAsRtfWhateverTheTypeAndOffersTheChoiceAgain) {
    showReport();
    const QString report = text();
    answerSave(path(QStringLiteral("returns.rtf")), kRtfType);
    answerSave(path(QStringLiteral("returns.doc")), kWordType);
    saveButton()->click();
    saveButton()->click();

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    for (const char* name : {"returns.rtf", "returns.doc"}) {
        SCOPED_TRACE(name);
        const QByteArray saved = ReadAll(path(QString::fromLatin1(name)));
        EXPECT_TRUE(saved.startsWith("{\\rtf1"));
        EXPECT_EQ(saved, savedRtf());
    }
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].title, QString::fromLatin1(kSaveTitle));
    EXPECT_EQ(dialogs.saveRequests[1].fileName, path(QStringLiteral("returns.rtf")));
    EXPECT_EQ(dialogs.saveRequests[1].selectedFilter, kRtfType);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(text(), report);
}

TEST_F(ResultsWindowTest, TypedTextIsSavedAndTheNextReportRemovesIt) {
    showReport();
    edit()->setFocus();
    edit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit(), QStringLiteral(" checked by Ann"));
    ASSERT_TRUE(text().endsWith(QStringLiteral("checked by Ann")));

    answerSave(path(QStringLiteral("checked.doc")));
    saveButton()->click();
    EXPECT_TRUE(ReadAll(path(QStringLiteral("checked.doc"))).contains("checked by Ann"));

    ShowWorkedExample(window.reportView());
    EXPECT_FALSE(text().contains(QStringLiteral("Ann")));
    EXPECT_EQ(edit()->document()->blockCount(), 19);
}

// A save that goes wrong leaves the file the user had, shows the error box and keeps the
// window open with its text.
struct SaveCase {
    const char* name;
    const char* fileName;
    // Prepares the folder; returns the old content of the target, if there is one.
    std::function<std::optional<QByteArray>(const QString& folder, const QString& target)> prepare;
    // The error's text, without the box's full stop; empty for a save that succeeds.
    std::function<QString(const QString& target)> error;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

const QByteArray kOldContent = "{\\rtf1 the report saved before, which must survive}";

std::optional<QByteArray> NoFile(const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QByteArray> OldFile(const QString&, const QString& target) {
    WriteAll(target, kOldContent);
    return kOldContent;
}

QString NoError(const QString&) {
    return {};
}

const SaveCase kSaveCases[] = {
    {"NewFile", "new.doc", NoFile, NoError},
    {"OverAnExistingFile", "old.doc", OldFile, NoError},
    {"IntoAMissingFolder", "missing/new.doc", NoFile, CannotCreate},
    {"OverAReadOnlyFile", "locked.doc",
     [](const QString& folder, const QString& target) {
         auto old = OldFile(folder, target);
         QFile::setPermissions(target,
                               QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
         return old;
     },
     CannotCreate},
    {"IntoAReadOnlyFolder", "sealed/old.doc",
     [](const QString& folder, const QString& target) {
         QDir(folder).mkdir(QStringLiteral("sealed"));
         auto old = OldFile(folder, target);
         QFile::setPermissions(QFileInfo(target).path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         return old;
     },
     CannotCreate},
    {"OverAFolder", "folder.doc",
     [](const QString& folder, const QString&) -> std::optional<QByteArray> {
         QDir(folder).mkdir(QStringLiteral("folder.doc"));
         return std::nullopt;
     },
     CannotCreate},
    {"WriteFailingPartWay", "old.doc", OldFile,
     [](const QString&) { return QString::fromLatin1(kFailedToSaveStream); }, 64},
};

class SaveFailureTest : public ::testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void TearDown() override {
        // Give the folder back its rights so it can be removed.
        QDir(folder.path()).mkdir(QStringLiteral("sealed"));
        QFile::setPermissions(folder.filePath(QStringLiteral("sealed")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The old file's content is intact and nothing else was left in its folder.
    void expectOldFileIntact(const QString& target, const std::optional<QByteArray>& old) {
        const QFileInfo info(target);
        if (old)
            EXPECT_EQ(ReadAll(target), *old);
        else
            EXPECT_FALSE(info.isFile());
        const QDir where = info.dir();
        if (where.exists()) {
            const QStringList left = where.entryList(QDir::Files | QDir::Hidden | QDir::System);
            EXPECT_EQ(left, old ? QStringList{info.fileName()} : QStringList{}) << "no partial file left";
        }
    }

    FakeDialogs dialogs;
    QTemporaryDir folder;
};

TEST_P(SaveFailureTest, SaveRtfFileThrowsItsMessageAndKeepsTheOldFile) {
    const SaveCase& c = GetParam();
    const QString target = folder.filePath(QString::fromLatin1(c.fileName));
    const std::optional<QByteArray> old = c.prepare(folder.path(), target);
    const QString expected = c.error(target);
    const std::string rtf = "{\\rtf1 " + std::string(4096, 'x') + "}";

    std::optional<QString> thrown;
    {
        FileSizeLimit limit(c.fileSizeLimit);
        ASSERT_TRUE(limit.set());
        try {
            SaveRtfFile(target, rtf);
        } catch (const std::runtime_error& error) {
            thrown = QString::fromUtf8(error.what());
        }
    }
    if (expected.isEmpty()) {
        EXPECT_FALSE(thrown) << thrown->toStdString();
        EXPECT_EQ(ReadAll(target), QByteArray::fromStdString(rtf));
    } else {
        ASSERT_TRUE(thrown);
        EXPECT_EQ(*thrown, expected);
        expectOldFileIntact(target, old);
    }
}

TEST_P(SaveFailureTest, WindowShowsTheErrorBoxAndStaysOpenWithItsText) {
    const SaveCase& c = GetParam();
    const QString target = folder.filePath(QString::fromLatin1(c.fileName));
    const std::optional<QByteArray> old = c.prepare(folder.path(), target);
    const QString expected = c.error(target);

    ResultsWindow window;
    ShowWorkedExample(window.reportView());
    window.showResults();
    const QString report = ReportEdit(window)->toPlainText();
    dialogs.saveAnswers.push_back(SaveFileAnswer{target, kWordType});
    {
        FileSizeLimit limit(c.fileSizeLimit);
        ASSERT_TRUE(limit.set());
        SaveButton(window)->click();
    }
    if (expected.isEmpty()) {
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ReadAll(target),
                  QByteArray::fromStdString(WriteRtf(ReadDocument(*ReportEdit(window)->document()))));
    } else {
        // The error box adds its full stop: both messages end in a letter.
        EXPECT_EQ(dialogs.errors, QStringList{expected + QLatin1Char('.')});
        expectOldFileIntact(target, old);
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ReportEdit(window)->toPlainText(), report);
}

INSTANTIATE_TEST_SUITE_P(Saving, SaveFailureTest, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsWindowTest, LongListWrapsCentredWithoutHorizontalScrolling) {
    RichTextView& view = window.reportView();
    view.clear();
    view.setAlignment(Alignment::Centre);
    std::string list;
    for (int i = 0; i < 70; ++i)
        list += i ? " + 12.34" : "12.34";
    for (int i = 0; i < 10; ++i)
        view.appendLine(list);
    window.showResults();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTextEdit* edit = this->edit();
    const QTextBlock first = edit->document()->begin();
    ASSERT_TRUE(first.layout());
    EXPECT_GT(first.layout()->lineCount(), 1) << "the list wraps";
    EXPECT_FALSE(edit->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(edit->verticalScrollBar()->isVisible()) << "the text is longer than the view";
    EXPECT_EQ(edit->verticalScrollBar()->value(), 0) << "the report is seen from its top";
}

// The report is a document: on a dark theme its view keeps white paper and black default
// text, in which the report's fixed colours stay readable, while the window around it follows
// the theme. The theme comes before the window is built, or changes while it is shown.
struct ThemeCase {
    const char* name;
    bool beforeTheWindow;
};

void PrintTo(const ThemeCase& c, std::ostream* out) {
    *out << c.name;
}

// Whether a pixel of the rectangle has the colour, give or take the smoothing of glyph edges.
bool Painted(const QImage& picture, const QRect& area, Colour colour) {
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red) + std::abs(pixel.green() - colour.green) +
                    std::abs(pixel.blue() - colour.blue) <=
                48)
                return true;
        }
    return false;
}

class ReportOnADarkTheme : public ::testing::TestWithParam<ThemeCase> {
protected:
    FakeDialogs dialogs;
};

TEST_P(ReportOnADarkTheme, ViewKeepsWhitePaperAndBlackTextAndTheWindowFollowsTheTheme) {
    std::optional<DarkTheme> theme;
    if (GetParam().beforeTheWindow)
        theme.emplace();
    ResultsWindow window;
    ShowWorkedExample(window.reportView());
    // A line the user adds in no format of its own.
    QTextEdit* edit = ReportEdit(window);
    ASSERT_NE(edit, nullptr);
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(QStringLiteral("checked by Ann"), QTextCharFormat());
    window.showResults();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (!theme)
        theme.emplace();
    QApplication::processEvents();
    const QPalette dark = test::DarkPalette();

    const QImage page = edit->viewport()->grab().toImage();
    const qreal ratio = page.devicePixelRatio();
    // The paper: a corner of the view and the space below the last line.
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() - 3), QColor(Qt::white));

    // Each line shows its colour; the added line is black.
    const QAbstractTextDocumentLayout* layout = edit->document()->documentLayout();
    const std::vector<Colour> colours = [] {
        std::vector<Colour> all;
        for (const test::WorkedExampleLine& line : test::kWorkedExampleLines)
            all.push_back(line.colour);
        all.push_back(kBlack);
        return all;
    }();
    ASSERT_EQ(edit->document()->blockCount(), static_cast<int>(colours.size()));
    int index = 0;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next(), ++index) {
        if (block.text().isEmpty())
            continue;
        SCOPED_TRACE("line " + std::to_string(index + 1) + ": " + block.text().toStdString());
        const QRectF inDocument = layout->blockBoundingRect(block);
        const QRect area(QPointF(inDocument.topLeft() * ratio).toPoint(),
                         QPointF(inDocument.bottomRight() * ratio).toPoint());
        ASSERT_LT(area.bottom(), page.height()) << "the line is in sight";
        EXPECT_TRUE(Painted(page, area, colours[static_cast<std::size_t>(index)]));
    }

    // The window around the view: the theme's button face, and its buttons in the theme.
    const QImage whole = window.grab().toImage();
    EXPECT_EQ(whole.pixelColor(QPoint(660, 300) * whole.devicePixelRatio()), dark.color(QPalette::Button));
    EXPECT_EQ(window.palette().color(QPalette::Button), dark.color(QPalette::Button));
    EXPECT_EQ(SaveButton(window)->palette().color(QPalette::ButtonText), dark.color(QPalette::ButtonText));
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReportOnADarkTheme,
                         ::testing::Values(ThemeCase{"ThemeBeforeTheWindow", true},
                                           ThemeCase{"ThemeChangedWhileShown", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tallimo
