#include "ui/DisplayUnit.h"

#include "report/RtfWriter.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/WorkedExample.h"
#include "ui/RichTextEditView.h"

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
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <sys/resource.h>

namespace tallimo {
namespace {

using test::FakeDialogs;
using test::ShowWorkedExample;

const QString kWordType = QStringLiteral("Word Document (*.doc)");
const QString kRtfType = QStringLiteral("Rich Text Format (*.rtf)");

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
    return QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(path);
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

class DisplayFormTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    void showReport() {
        ShowWorkedExample(form.reportView());
        form.showResults();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QString text() { return form.richEdit()->toPlainText(); }
    QString path(const QString& name) { return folder.filePath(name); }
    QByteArray savedRtf() {
        return QByteArray::fromStdString(WriteRtf(ReadDocument(*form.richEdit()->document())));
    }

    void answerSave(const QString& fileName, const QString& type = kWordType) {
        dialogs.saveAnswers.push_back(SaveFileAnswer{fileName, type});
    }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    TDisplayForm form;
};

TEST_F(DisplayFormTest, HasTheStoredLayout) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Display"));
    EXPECT_EQ(form.size(), QSize(702, 459));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form.testAttribute(Qt::WA_QuitOnClose)) << "closing it must not end the program";
    EXPECT_EQ(form.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form.font().pointSize(), 8);
    EXPECT_EQ(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));

    struct Control {
        QWidget* widget;
        QRect geometry;
    };
    for (const Control& control : {Control{form.saveButton(), QRect(622, 40, 75, 25)},
                                   Control{form.closeButton(), QRect(622, 88, 75, 25)},
                                   Control{form.richEdit(), QRect(0, 1, 616, 458)}}) {
        SCOPED_TRACE(control.widget->objectName().toStdString());
        EXPECT_EQ(control.widget->geometry(), control.geometry);
    }
    EXPECT_EQ(form.saveButton()->text(), QStringLiteral("&Save"));
    EXPECT_EQ(form.closeButton()->text(), QStringLiteral("&Close"));
    for (QPushButton* button : {form.saveButton(), form.closeButton()})
        EXPECT_FALSE(button->isDefault()) << "no default button";

    QTextEdit* edit = form.richEdit();
    EXPECT_EQ(edit->objectName(), QStringLiteral("REdit"));
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(edit->acceptRichText());
    EXPECT_EQ(edit->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(edit->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(edit->font().bold());
}

TEST_F(DisplayFormTest, OpensCentredWithTheFocusOnSaveAndLaterWhereItWas) {
    showReport();
    const QRect desktop = form.screen()->availableGeometry();
    const QPoint offCentre = form.frameGeometry().center() - desktop.center();
    EXPECT_LE(std::abs(offCentre.x()), 2) << form.frameGeometry().center().x();
    EXPECT_LE(std::abs(offCentre.y()), 2) << form.frameGeometry().center().y();
    EXPECT_GE(form.x(), 0);
    EXPECT_GE(form.y(), 0);
    EXPECT_TRUE(form.saveButton()->hasFocus());
    EXPECT_EQ(form.richEdit()->document()->blockCount(), 19);

    form.move(10, 20);
    const QPoint moved = form.pos();
    form.hide();
    form.richEdit()->setFocus();
    form.showResults();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.pos(), moved);
    // The focus the window gives when it is active (the offscreen platform does not always
    // activate a window shown again).
    EXPECT_EQ(form.focusWidget(), form.saveButton());
}

TEST_F(DisplayFormTest, EveryActivationRestoresTheClientSize) {
    showReport();
    form.hide();
    form.setMinimumSize(0, 0);
    form.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form.resize(300, 200);
    form.showResults();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.size(), QSize(702, 459));
    EXPECT_EQ(form.minimumSize(), QSize(702, 459));
    EXPECT_EQ(form.maximumSize(), QSize(702, 459));
}

TEST_F(DisplayFormTest, TabOrderIsSaveCloseView) {
    showReport();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form.closeButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form.richEdit()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form.saveButton()->hasFocus()) << "Tab leaves the view rather than inserting a tab";
}

TEST_F(DisplayFormTest, EnterPressesOnlyTheFocusedButtonAndEscNone) {
    showReport();
    const QString report = text();

    form.richEdit()->setFocus();
    form.richEdit()->moveCursor(QTextCursor::End);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(form.richEdit(), key);
    EXPECT_EQ(text(), report) << "Enter breaks no line";
    EXPECT_EQ(form.richEdit()->document()->blockCount(), 19);
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_TRUE(form.isVisible());

    form.saveButton()->setFocus();
    QTest::keyClick(form.saveButton(), Qt::Key_Escape);
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(form.saveButton(), Qt::Key_Return);
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(form.isVisible());

    form.closeButton()->setFocus();
    QTest::keyClick(form.closeButton(), Qt::Key_Enter);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
}

TEST_F(DisplayFormTest, ClosingOnlyHidesAndKeepsTheText) {
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"Close button", [this] { form.closeButton()->click(); }},
        {"close box or Alt+F4", [this] { form.close(); }},
        {"Calculate's hide", [this] { form.hide(); }},
    };
    for (const auto& [name, closeIt] : closings) {
        SCOPED_TRACE(name);
        showReport();
        form.richEdit()->moveCursor(QTextCursor::End);
        form.richEdit()->insertPlainText(QStringLiteral(" noted"));
        const QString before = text();
        closeIt();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(text(), before);
        form.showResults();
        EXPECT_EQ(text(), before);
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(DisplayFormTest, FirstSaveOffersTheFirstTypeAndNoNameAndCancelWritesNothing) {
    showReport();
    form.saveButton()->click();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    const SaveFileRequest& request = dialogs.saveRequests.front();
    EXPECT_EQ(request.title, QStringLiteral("Save to File: "));
    EXPECT_EQ(request.filter, QStringLiteral("Word Document (*.doc);;Rich Text Format (*.rtf)"));
    EXPECT_EQ(request.selectedFilter, kWordType);
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("doc"));
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(form.isVisible());

    // A cancel is no confirmed choice: the next use offers the first use's again.
    form.saveButton()->click();
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].selectedFilter, kWordType);
    EXPECT_TRUE(dialogs.saveRequests[1].fileName.isEmpty());
}

TEST_F(DisplayFormTest, SavesTheViewAsRtfWhateverTheTypeAndOffersTheChoiceAgain) {
    showReport();
    const QString report = text();
    answerSave(path(QStringLiteral("returns.rtf")), kRtfType);
    answerSave(path(QStringLiteral("returns.doc")), kWordType);
    form.saveButton()->click();
    form.saveButton()->click();

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    for (const char* name : {"returns.rtf", "returns.doc"}) {
        SCOPED_TRACE(name);
        const QByteArray saved = ReadAll(path(QString::fromLatin1(name)));
        EXPECT_TRUE(saved.startsWith("{\\rtf1"));
        EXPECT_EQ(saved, savedRtf());
    }
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].title, QStringLiteral("Save to File: "));
    EXPECT_EQ(dialogs.saveRequests[1].fileName, path(QStringLiteral("returns.rtf")));
    EXPECT_EQ(dialogs.saveRequests[1].selectedFilter, kRtfType);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(text(), report);
}

TEST_F(DisplayFormTest, TypedTextIsSavedAndTheNextReportRemovesIt) {
    showReport();
    form.richEdit()->setFocus();
    form.richEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.richEdit(), QStringLiteral(" checked by Ann"));
    ASSERT_TRUE(text().endsWith(QStringLiteral("checked by Ann")));

    answerSave(path(QStringLiteral("checked.doc")));
    form.saveButton()->click();
    EXPECT_TRUE(ReadAll(path(QStringLiteral("checked.doc"))).contains("checked by Ann"));

    ShowWorkedExample(form.reportView());
    EXPECT_FALSE(text().contains(QStringLiteral("Ann")));
    EXPECT_EQ(form.richEdit()->document()->blockCount(), 19);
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
     [](const QString&) { return QStringLiteral("Failed to Save Stream"); }, 64},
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

    TDisplayForm form;
    ShowWorkedExample(form.reportView());
    form.showResults();
    const QString report = form.richEdit()->toPlainText();
    dialogs.saveAnswers.push_back(SaveFileAnswer{target, kWordType});
    {
        FileSizeLimit limit(c.fileSizeLimit);
        ASSERT_TRUE(limit.set());
        form.saveButton()->click();
    }
    if (expected.isEmpty()) {
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ReadAll(target),
                  QByteArray::fromStdString(WriteRtf(ReadDocument(*form.richEdit()->document()))));
    } else {
        // The error box adds its full stop: both messages end in a letter.
        EXPECT_EQ(dialogs.errors, QStringList{expected + QLatin1Char('.')});
        expectOldFileIntact(target, old);
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.richEdit()->toPlainText(), report);
}

INSTANTIATE_TEST_SUITE_P(Saving, SaveFailureTest, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves a picture of the window with the worked example in the build folder, to look at.
TEST_F(DisplayFormTest, DrawsTheWorkedExample) {
    showReport();
    const QImage picture = form.grab().toImage();
    EXPECT_EQ(picture.size(), QSize(702, 459) * picture.devicePixelRatio());
    const QString file = QStringLiteral(TALLIMO_UI_TEST_OUTPUT_DIR "/display-window.png");
    EXPECT_TRUE(picture.save(file));
    // The view is white, the window around it the button face.
    EXPECT_EQ(picture.pixelColor(300, 440), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(660, 300), form.palette().color(QPalette::Button));
    EXPECT_FALSE(form.richEdit()->horizontalScrollBar()->isVisible());
}

TEST_F(DisplayFormTest, LongListWrapsCentredWithoutHorizontalScrolling) {
    RichTextView& view = form.reportView();
    view.clear();
    view.setAlignment(Alignment::Centre);
    std::string list;
    for (int i = 0; i < 70; ++i)
        list += i ? " + 12.34" : "12.34";
    for (int i = 0; i < 10; ++i)
        view.appendLine(list);
    form.showResults();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTextEdit* edit = form.richEdit();
    const QTextBlock first = edit->document()->begin();
    ASSERT_TRUE(first.layout());
    EXPECT_GT(first.layout()->lineCount(), 1) << "the list wraps";
    EXPECT_FALSE(edit->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(edit->verticalScrollBar()->isVisible()) << "the text is longer than the view";
    EXPECT_EQ(edit->verticalScrollBar()->value(), 0) << "the report is seen from its top";
}

} // namespace
} // namespace tallimo
