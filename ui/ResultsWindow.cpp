#include "ui/ResultsWindow.h"

#include "report/RtfWriter.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/HandlerGuard.h"
#include "ui/RichTextEditView.h"
#include "ui/SaveFile.h"
#include "ui_ResultsWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>

namespace tallimo {
namespace {

// The layout needs this client area to be seen whole, whatever the window decorations.
constexpr int kClientWidth = 702;
constexpr int kClientHeight = 459;

bool IsEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

ResultsWindow::ResultsWindow(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ResultsWindow>()) {
    // The window font first, so the controls are created in it.
    setFont(fonts::ResultsWindowFont());
    m_ui->setupUi(this);

    // A dialog window: once it has its owner, it is transient for it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing the results window only hides it; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kClientWidth, kClientHeight);

    // The window around the report is the theme's button face, and follows the theme when it
    // changes; the report view keeps its own paper (see RichTextEditView).
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    m_ui->reportView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_ui->reportView->setAccessibleName(QStringLiteral("Report"));

    // The screen's pixels per inch, read once: every height the report sets turns into points with it.
    m_view = std::make_unique<RichTextEditView>(*m_ui->reportView, m_ui->reportView->logicalDpiY());

    connect(m_ui->saveButton, &QPushButton::clicked, this, Guarded([this](bool) { save(); }));
    connect(m_ui->closeButton, &QPushButton::clicked, this, Guarded([this](bool) { close(); }));

    m_ui->reportView->installEventFilter(this);
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::setOwner(QWidget& owner) {
    m_owner = &owner;
}

void ResultsWindow::attachToOwner() {
    if (!m_owner)
        return;
    m_owner->winId();
    winId();
    windowHandle()->setTransientParent(m_owner->windowHandle());
}

RichTextView& ResultsWindow::reportView() {
    return *m_view;
}

void ResultsWindow::showResults() {
    if (!m_centredOnScreen) {
        QScreen* desktop = screen() ? screen() : QGuiApplication::primaryScreen();
        if (desktop) {
            const QRect area = desktop->availableGeometry();
            const QSize outer = frameGeometry().size();
            move(std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
                 std::max(area.top(), area.top() + (area.height() - outer.height()) / 2));
        }
        m_centredOnScreen = true;
    }
    // Owned before it is mapped, which is when the window manager reads whose it is.
    attachToOwner();
    show();
    raise();
    activateWindow();
    m_ui->saveButton->setFocus(Qt::OtherFocusReason);
}

bool ResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter breaks no line in the view. The buttons are auto-default, which in a window that
    // is no dialog means only that a button takes Enter while it has the focus.
    return watched == m_ui->reportView && IsEnterKey(event);
}

// Each showing and each activation gives the window its client size back.
void ResultsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RunGuarded([this] { restoreClientSize(); });
}

void ResultsWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunGuarded([this] { restoreClientSize(); });
}

void ResultsWindow::save() {
    SaveFileRequest request;
    request.title = QString::fromLatin1(kSaveTitle);
    request.filter = QString::fromLatin1(kSaveFileTypes);
    request.selectedFilter = m_saveFileType.isEmpty() ? QString::fromLatin1(kSaveFirstType) : m_saveFileType;
    request.defaultSuffix = QString::fromLatin1(kSaveDefaultSuffix);
    request.fileName = m_saveFileName;

    const std::optional<SaveFileAnswer> answer = Dialogs::current().askSaveFileName(this, request);
    if (!answer)
        return;
    // The dialog keeps the confirmed choice whether or not the file can then be written.
    m_saveFileName = answer->fileName;
    m_saveFileType = answer->selectedFilter;
    SaveRtfFile(answer->fileName, WriteRtf(ReadDocument(*m_ui->reportView->document())));
}

void ResultsWindow::restoreClientSize() {
    setFixedSize(kClientWidth, kClientHeight);
}

} // namespace tallimo
