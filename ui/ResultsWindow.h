#pragma once

// The results window: the returns report in a rich text view, which the calculator window
// writes into while the window is hidden and then shows; Save writes the view's whole text,
// with whatever the user changed in it, as an RTF document. Closing only hides the window.

#include "report/RichTextView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class ResultsWindow;
} // namespace Ui

namespace tallimo {

class RichTextEditView;

class ResultsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ResultsWindow(QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // Makes this the owner's own window: the window manager keeps it with the owner and gives
    // it no taskbar entry of its own. That is told to the window system as the window is
    // shown, so that a hidden results window costs the start-up no native window.
    void setOwner(QWidget& owner);

    // The report view as the report writes into it.
    RichTextView& reportView();
    // Shows the window without making it modal: centred on the desktop the first time, later
    // where it was; brings it to the front with the focus on the Save button.
    void showResults();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void save();

private:
    void restoreClientSize();
    // Gives both windows their native windows and makes this one transient for the owner's.
    void attachToOwner();

    std::unique_ptr<Ui::ResultsWindow> m_ui;
    std::unique_ptr<RichTextEditView> m_view;
    QPointer<QWidget> m_owner;
    // Whether the window has been centred on its screen, as its first showing does.
    bool m_centredOnScreen = false;
    // The save dialog's last confirmed choice, offered at its next use.
    QString m_saveFileName;
    QString m_saveFileType;
};

} // namespace tallimo
