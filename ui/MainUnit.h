#pragma once

// The calculator window. A press of Calculate reads the stake, the eight selections and the
// bet mode from the controls once, runs the returns engine over the result tables held
// here, and has the report written into the results window, which it then shows; the next
// press hides it again. The engine reaches the user through a prompt sink that shows modal
// boxes and makes the end request. Six controls are links to web pages.

#include "engine/ResultTables.h"
#include "report/RegionalSettings.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;
class TDisplayForm;

namespace Ui {
class TForm1;
} // namespace Ui

namespace tallimo {
class PromptSink;
class RadioGroup;
struct CalcInputs;
} // namespace tallimo

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The results window that Calculate shows and hides; set before the first press.
    void setDisplayForm(TDisplayForm* displayForm);

    // The event handlers, as the controls raise them.
    void CalcBtnClick();
    void CloseBtnClick();
    // Opens the web page of the link that was clicked; any other sender opens nothing.
    void Lbl13Click(QObject* sender);

    // The controls of one selection.
    struct Selection {
        QLineEdit* price;
        tallimo::RadioGroup* wonPlaced;
        tallimo::RadioGroup* terms;
    };
    const std::array<Selection, tallimo::kMaxSelections>& selections() const { return m_selections; }

    // A link control and the address it opens.
    struct Link {
        QWidget* sender;
        QString target;
    };

private:
    void FormCreate();
    bool CalculateReturns();
    tallimo::CalcInputs ReadInputs() const;
    void ApplyFonts();
    void ConnectHandlers();

    std::unique_ptr<Ui::TForm1> ui;
    std::array<Selection, tallimo::kMaxSelections> m_selections{};
    std::array<Link, 6> m_links{};
    TDisplayForm* DisplayForm = nullptr;

    tallimo::ResultTables m_tables;
    tallimo::RegionalSettings m_region;
    std::unique_ptr<tallimo::PromptSink> m_prompts;
};
