#include "ui/DisplayUnit.h"

#include "report/RtfWriter.h"
#include "ui/Dialogs.h"
#include "ui/HandlerGuard.h"
#include "ui/RichTextEditView.h"
#include "ui_DisplayUnit.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStringList>
#include <QTextEdit>

#include <algorithm>
#include <stdexcept>

namespace tallimo {
namespace {

// The layout needs this client area to be seen whole, whatever the window decorations.
constexpr int kClientWidth = 702;
constexpr int kClientHeight = 459;

[[noreturn]] void ThrowCannotCreate(const QFileInfo& file) {
    const QString message =
        QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(file.absoluteFilePath());
    throw std::runtime_error(message.toStdString());
}

// Read-only as the user sees it: not writable for this process, or writable by nobody at
// all. The second half keeps a read-only file read-only for a superuser too, whom the
// system would otherwise let replace it.
bool IsReadOnly(const QFileInfo& info) {
    constexpr QFileDevice::Permissions kAnyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & kAnyWrite);
}

bool IsEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// "MS Sans Serif" is a Windows face; elsewhere a sans face drawn at the same pixel heights.
void SubstituteWindowsFont() {
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                    QStringLiteral("Arial"), QStringLiteral("Helvetica")});
        return true;
    }();
    (void)done;
}

} // namespace

void SaveRtfFile(const QString& fileName, std::string_view rtf) {
    const QFileInfo target(fileName);
    if (target.exists() && (target.isDir() || IsReadOnly(target)))
        ThrowCannotCreate(target);
    const QFileInfo folder(target.absolutePath());
    if (folder.isDir() && IsReadOnly(folder))
        ThrowCannotCreate(target);

    // The new text goes to a file beside the old one, which it replaces only once complete.
    QSaveFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotCreate(target);
    const auto size = static_cast<qint64>(rtf.size());
    // The explicit flush and the size check matter: commit() alone lets a write that the
    // system cut short (a file-size limit, a full disk) pass as a complete file.
    if (file.write(rtf.data(), size) != size || !file.flush() || file.size() != size || !file.commit()) {
        file.cancelWriting();
        throw std::runtime_error("Failed to Save Stream");
    }
}

} // namespace tallimo

TDisplayForm::TDisplayForm(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TDisplayForm>()) {
    tallimo::SubstituteWindowsFont();
    ui->setupUi(this);

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing the results window only hides it; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(tallimo::kClientWidth, tallimo::kClientHeight);

    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    QPalette editPalette = ui->REdit->palette();
    editPalette.setColor(QPalette::Base, Qt::white);
    editPalette.setColor(QPalette::Text, QColor(tallimo::kWindowText.red, tallimo::kWindowText.green,
                                                tallimo::kWindowText.blue));
    ui->REdit->setPalette(editPalette);
    ui->REdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // The screen's pixels per inch, read once: every height the report sets turns into points with it.
    m_view = std::make_unique<tallimo::RichTextEditView>(*ui->REdit, ui->REdit->logicalDpiY());

    connect(ui->SaveBtn, &QPushButton::clicked, this, tallimo::Guarded([this](bool) { SaveBtnClick(); }));
    connect(ui->CloseBtn, &QPushButton::clicked, this, tallimo::Guarded([this](bool) { CloseBtnClick(); }));

    installEventFilter(this);
    ui->REdit->installEventFilter(this);
}

TDisplayForm::~TDisplayForm() = default;

tallimo::RichTextView& TDisplayForm::reportView() {
    return *m_view;
}

QTextEdit* TDisplayForm::richEdit() {
    return ui->REdit;
}

QPushButton* TDisplayForm::saveButton() {
    return ui->SaveBtn;
}

QPushButton* TDisplayForm::closeButton() {
    return ui->CloseBtn;
}

void TDisplayForm::showResults() {
    if (!m_placed) {
        QScreen* desktop = screen() ? screen() : QGuiApplication::primaryScreen();
        if (desktop) {
            const QRect area = desktop->availableGeometry();
            const QSize outer = frameGeometry().size();
            move(std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
                 std::max(area.top(), area.top() + (area.height() - outer.height()) / 2));
        }
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    ui->SaveBtn->setFocus(Qt::OtherFocusReason);
}

bool TDisplayForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this) {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
            tallimo::RunGuarded([this] { FormActivate(); });
        return false;
    }
    // Enter breaks no line in the view. The buttons are auto-default, which in a window that
    // is no dialog means only that a button takes Enter while it has the focus.
    return watched == ui->REdit && tallimo::IsEnterKey(event);
}

void TDisplayForm::SaveBtnClick() {
    tallimo::SaveFileRequest request;
    request.title = QString::fromLatin1(tallimo::kSaveTitle);
    request.filter = QString::fromLatin1(tallimo::kSaveFileTypes);
    request.selectedFilter =
        m_saveFileType.isEmpty() ? QString::fromLatin1(tallimo::kSaveFirstType) : m_saveFileType;
    request.defaultSuffix = QStringLiteral("doc");
    request.fileName = m_saveFileName;

    const std::optional<tallimo::SaveFileAnswer> answer =
        tallimo::Dialogs::current().askSaveFileName(this, request);
    if (!answer)
        return;
    // The dialog keeps the confirmed choice whether or not the file can then be written.
    m_saveFileName = answer->fileName;
    m_saveFileType = answer->selectedFilter;
    tallimo::SaveRtfFile(answer->fileName, tallimo::WriteRtf(tallimo::ReadDocument(*ui->REdit->document())));
}

void TDisplayForm::CloseBtnClick() {
    close();
}

void TDisplayForm::FormActivate() {
    setFixedSize(tallimo::kClientWidth, tallimo::kClientHeight);
}
