#include "ui/CalculatorWindow.h"

#include "ui_CalculatorWindow.h"

#include "engine/Bets.h"
#include "engine/Compare.h"
#include "engine/Errors.h"
#include "engine/Explain.h"
#include "engine/PriceParsing.h"
#include "engine/Settle.h"
#include "report/ComparisonTable.h"
#include "report/ExplanationText.h"
#include "report/ReturnsReport.h"
#include "report/RichTextView.h"
#include "report/RulesApplied.h"
#include "ui/BannerImage.h"
#include "ui/Dialogs.h"
#include "ui/EndRequest.h"
#include "ui/Fonts.h"
#include "ui/HandlerGuard.h"
#include "ui/LinkLabel.h"
#include "ui/LinkTargets.h"
#include "ui/ProblemMessage.h"
#include "ui/RadioGroupBox.h"
#include "ui/Resources.h"
#include "ui/ResultsWindow.h"
#include "ui/SettlementPanel.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace tallimo {
namespace {

constexpr int kClientWidth = 549;
constexpr int kClientHeight = 443;

QString FromSetting(const char* text) {
    return QString::fromUtf8(text);
}

// The place terms that the window offers, each standing in its group for its denominator.
constexpr int kQuarterId = PlaceTerms::Quarter.denominator;
constexpr int kFifthId = PlaceTerms::Fifth.denominator;

} // namespace

CalculatorWindow::CalculatorWindow(ResultsWindow& results, QWidget* parent)
    : CalculatorWindow(results, RegionalSettings::FromEnvironment(), parent) {}

CalculatorWindow::CalculatorWindow(ResultsWindow& results, const RegionalSettings& region, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CalculatorWindow>())
    , m_results(results)
    , m_region(region) {
    InitResources();
    // The window font first, so the controls are created in it.
    setFont(fonts::WindowFont());
    m_ui->setupUi(this);

    // A fixed dialog frame: a title bar with the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    m_selections = {{
        {m_ui->priceEdit1, m_ui->resultGroup1, m_ui->termsGroup1},
        {m_ui->priceEdit2, m_ui->resultGroup2, m_ui->termsGroup2},
        {m_ui->priceEdit3, m_ui->resultGroup3, m_ui->termsGroup3},
        {m_ui->priceEdit4, m_ui->resultGroup4, m_ui->termsGroup4},
        {m_ui->priceEdit5, m_ui->resultGroup5, m_ui->termsGroup5},
        {m_ui->priceEdit6, m_ui->resultGroup6, m_ui->termsGroup6},
        {m_ui->priceEdit7, m_ui->resultGroup7, m_ui->termsGroup7},
        {m_ui->priceEdit8, m_ui->resultGroup8, m_ui->termsGroup8},
    }};

    addChoices();
    startSlip();

    m_ui->siteLink->setText(FromSetting(links::kSiteAddress));
    const QString connectTo = QString::fromLatin1(links::kConnectHint);
    m_ui->partnerLink1->setText(FromSetting(links::kPartner1Caption));
    m_ui->partnerLink1->setToolTip(connectTo + FromSetting(links::kPartner1Site));
    m_ui->partnerLink2->setText(FromSetting(links::kPartner2Caption));
    m_ui->partnerLink2->setToolTip(connectTo + FromSetting(links::kPartner2Site));
    m_ui->partnerLink3->setText(FromSetting(links::kPartner3Caption));
    m_ui->partnerLink3->setToolTip(connectTo + FromSetting(links::kPartner3Site));
    m_ui->banner->setPicture(LoadBannerPicture());

    // A pasted text is kept whole, however long: the reading of a price or a stake has no
    // length limit of its own, and a cut text would read as another number without a word.
    m_ui->stakeEdit->setMaxLength(std::numeric_limits<int>::max());
    for (const SelectionControls& selection : m_selections)
        selection.priceEdit->setMaxLength(std::numeric_limits<int>::max());

    applyFonts();
    connectHandlers();
    nameForAssistiveTechnology();

    // The client area, whatever the window decorations take around it.
    setFixedSize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Given the focus when the window is first activated.
    m_ui->calculateButton->setFocus(Qt::OtherFocusReason);
    // The results window is this window's own.
    m_results.setOwner(*this);
}

CalculatorWindow::~CalculatorWindow() = default;

void CalculatorWindow::addChoices() {
    // Each choice stands in its group for the engine's value.
    m_ui->modeGroup->addChoice(QStringLiteral("Win Only"), Mode::WinOnly);
    m_ui->modeGroup->addChoice(QStringLiteral("Each Way"), Mode::EachWay);
    for (const SelectionControls& selection : m_selections) {
        selection.resultGroup->addChoice(QStringLiteral("Won"), Result::Won);
        selection.resultGroup->addChoice(QStringLiteral("Placed"), Result::Placed);
        selection.termsGroup->addChoice(QStringLiteral("1/4"), kQuarterId);
        selection.termsGroup->addChoice(QStringLiteral("1/5"), kFifthId);
    }
}

void CalculatorWindow::startSlip() {
    // No price, each selection a winner at 1/5 the odds, 50p as the region writes it (so that
    // the stake shown is one Calculate reads), win only.
    for (const SelectionControls& selection : m_selections) {
        selection.priceEdit->clear();
        selection.resultGroup->check(Result::Won);
        selection.termsGroup->check(kFifthId);
    }
    m_ui->stakeEdit->setText(QString::fromStdString(DefaultStake(m_region.decimalSeparator)));
    m_ui->modeGroup->check(Mode::WinOnly);
}

void CalculatorWindow::newSlip() {
    startSlip();
    if (m_panel != nullptr)
        m_panel->reset();
    // Nothing of the slip before is left to show.
    m_results.hide();
    m_results.reportView().clear();
    // Ready for the next slip's first price.
    m_selections.front().priceEdit->setFocus(Qt::OtherFocusReason);
}

void CalculatorWindow::applyFonts() {
    setFont(fonts::WindowFont());
    const QFont caption = fonts::CaptionFont();
    for (QLabel* label : {m_ui->stakeLabel, m_ui->priceCaption1, m_ui->priceCaption2, m_ui->priceCaption3,
                          m_ui->priceCaption4, m_ui->priceCaption5, m_ui->priceCaption6, m_ui->priceCaption7,
                          m_ui->priceCaption8})
        label->setFont(caption);
    const QFont link = fonts::LinkFont();
    for (QLabel* label : textLinks()) {
        label->setFont(link);
        // A label paints in the foreground role that its background role implies, and the
        // window's button-face background would make that the button-text colour.
        label->setForegroundRole(QPalette::WindowText);
    }
    colourLinks();
    // Labels are as wide as their text in the face that stands in; the help link alone keeps
    // its fixed box, in which it wraps.
    for (QLabel* label : std::initializer_list<QLabel*>{
             m_ui->stakeLabel, m_ui->priceCaption1, m_ui->priceCaption2, m_ui->priceCaption3,
             m_ui->priceCaption4, m_ui->priceCaption5, m_ui->priceCaption6, m_ui->priceCaption7,
             m_ui->priceCaption8, m_ui->siteLink, m_ui->partnerLink1, m_ui->partnerLink2, m_ui->partnerLink3})
        label->resize(label->sizeHint().width(), label->height());
}

std::array<QLabel*, 5> CalculatorWindow::textLinks() const {
    return {m_ui->siteLink, m_ui->partnerLink1, m_ui->partnerLink2, m_ui->partnerLink3, m_ui->helpLink};
}

void CalculatorWindow::colourLinks() {
    // Over the window's background, whatever palette the desktop gives it.
    const QColor colour = LinkColour(palette(), backgroundRole());
    for (QLabel* label : textLinks()) {
        QPalette linkPalette = label->palette();
        linkPalette.setColor(QPalette::WindowText, colour);
        label->setPalette(linkPalette);
    }
}

void CalculatorWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A desktop that changes its theme gives the window a palette of the new theme.
    if (event->type() == QEvent::PaletteChange)
        RunGuarded([this] { colourLinks(); });
}

void CalculatorWindow::connectHandlers() {
    connect(m_ui->calculateButton, &QPushButton::clicked, this, Guarded([this](bool) { calculate(); }));
    connect(m_ui->closeButton, &QPushButton::clicked, this, Guarded([this](bool) { close(); }));
    connect(m_ui->settleButton, &QPushButton::toggled, this,
            Guarded([this](bool down) { showSettlementPanel(down); }));

    // Each link and the page it opens.
    struct Link {
        LinkLabel* control;
        QString target;
    };
    const QString site = FromSetting(links::kSiteAddress);
    const Link links[] = {
        {m_ui->siteLink, site},
        {m_ui->partnerLink1, FromSetting(links::kPartner1Url)},
        {m_ui->partnerLink2, FromSetting(links::kPartner2Url)},
        {m_ui->partnerLink3, FromSetting(links::kPartner3Url)},
        {m_ui->helpLink, site + QLatin1String(links::kHelpPath)},
        {m_ui->banner, site + QLatin1String(links::kCasinoPath)},
    };
    for (const Link& link : links) {
        const QUrl url(link.target, QUrl::StrictMode);
        connect(link.control, &LinkLabel::clicked, this, Guarded([this, url] { openLink(url); }));
        // Assistive technology tells where a text link leads; the banner is described by its hint.
        if (link.control != m_ui->banner)
            link.control->setAccessibleDescription(link.target);
    }
}

void CalculatorWindow::nameForAssistiveTechnology() {
    // The edits and the caption-less groups are named after what they hold; each place-terms
    // group is named after its selection, its shared caption serving as description.
    m_ui->stakeEdit->setAccessibleName(QStringLiteral("Stake"));
    m_ui->modeGroup->setAccessibleName(QStringLiteral("Bet mode"));
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        const SelectionControls& selection = m_selections[i];
        const QString number = QString::number(i + 1);
        selection.priceEdit->setAccessibleName(QStringLiteral("Selection %1 price").arg(number));
        selection.resultGroup->setAccessibleName(QStringLiteral("Selection %1 result").arg(number));
        selection.termsGroup->setAccessibleName(QStringLiteral("Selection %1 place terms").arg(number));
        selection.termsGroup->setAccessibleDescription(selection.termsGroup->title());
    }
    m_ui->banner->setAccessibleName(QStringLiteral("Parlivo Casino banner"));
    m_ui->settleButton->setAccessibleName(QStringLiteral("Settlement"));
}

void CalculatorWindow::calculate() {
    if (m_results.isVisible()) {
        m_results.hide();
        return;
    }
    if (calculateReturns())
        m_results.showResults();
    else
        m_results.hide();
}

void CalculatorWindow::openLink(const QUrl& url) {
    // The result is of no concern: a link that does not open tells nothing.
    QDesktopServices::openUrl(url);
}

SettlementPanel& CalculatorWindow::settlementPanel() {
    // Built when first asked for: most presses never open it, and its many controls would
    // otherwise cost the window's start before the first paint.
    if (m_panel == nullptr) {
        // It stands right of the window's own layout; its inputs follow the Settle button in
        // the tab order.
        m_panel = new SettlementPanel(this);
        m_panel->move(kClientWidth, 0);
        connect(m_panel, &SettlementPanel::newSlipRequested, this, Guarded([this] { newSlip(); }));
        QWidget* previous = m_ui->settleButton;
        for (QWidget* input : m_panel->inputs()) {
            setTabOrder(previous, input);
            previous = input;
        }
        // And from the last, round to the window's first input again.
        setTabOrder(previous, m_ui->calculateButton);
    }
    return *m_panel;
}

void CalculatorWindow::showSettlementPanel(bool shown) {
    if (!shown && m_panel == nullptr)
        return;
    SettlementPanel& panel = settlementPanel();
    panel.setVisible(shown);
    setFixedSize(kClientWidth + (shown ? panel.width() : 0), kClientHeight);
    // Widened, the window is moved left as far as it takes to stay on its screen.
    const QScreen* screen = this->screen();
    if (!shown || !isVisible() || screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const int shift = std::min(frame.right() - available.right(), frame.left() - available.left());
    if (shift > 0)
        move(pos() - QPoint(shift, 0));
}

Slip CalculatorWindow::readSlip() const {
    Slip slip;
    slip.stake = m_ui->stakeEdit->text().toStdString();
    slip.decimalSeparator = m_region.decimalSeparator;
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        const SelectionControls& controls = m_selections[i];
        const QString price = controls.priceEdit->text();
        if (price.isEmpty())
            continue;
        Selection& selection = slip.selections[i].emplace();
        selection.price = price.toStdString();
        // A group with nothing checked reads as a selection that only placed, at 1/5 the odds.
        selection.result = controls.resultGroup->checked(Result::Placed);
        selection.terms = {1, controls.termsGroup->checked(kFifthId)};
    }
    // With nothing checked, there is no place pass.
    slip.mode = m_ui->modeGroup->checked(Mode::WinOnly);
    // Hidden, the panel has no say, whatever it holds.
    // A region that writes decimals with a comma lists the withdrawn prices with semicolons.
    if (panelShown())
        m_panel->readInto(slip, m_region.decimalSeparator == "," ? ';' : ',');
    return slip;
}

bool CalculatorWindow::panelShown() const {
    return m_ui->settleButton->isChecked() && m_panel != nullptr;
}

bool CalculatorWindow::calculateReturns() {
    // No comparison or explanation outlives the press that made it: a slip refused leaves
    // them empty.
    if (m_panel != nullptr) {
        m_panel->clearComparison();
        m_panel->showExplanation({});
    }
    const Slip slip = readSlip();
    const PanelState panel = panelShown() ? PanelState::Shown : PanelState::Hidden;
    std::optional<Exact> paid;
    if (panel == PanelState::Shown && !m_panel->paidText().isEmpty()) {
        paid = ReadPaidAmount(m_panel->paidText().toStdString(), m_region.decimalSeparator);
        if (!paid) {
            Dialogs::current().showPrompt(PaidMessage(m_region.decimalSeparator));
            return false;
        }
    }
    // A named bet's report shows every amount from the exact money; the classic one, from the
    // tables.
    const Settlement settlement = Settle(slip, SettleMode::ExactReport);
    // The problems in the order the settlement met them: returns beyond range end the press
    // in the error box, as any error would; while the panel is hidden, each fractional price
    // it cannot read shows the window's message and asks the program to end once the report is
    // out; any other problem shows its message and ends the press with nothing calculated, the
    // focus on the price it names.
    for (const Problem& problem : settlement.problems) {
        if (IsOverflow(problem)) {
            Dialogs::current().showError(ErrorBoxText(QString::fromUtf8(FloatingPointOverflow().what())));
            return false;
        }
        Dialogs::current().showPrompt(ProblemMessage(problem, slip, panel));
        if (!EndsTheProgram(problem, slip, panel)) {
            focusPrice(problem);
            return false;
        }
        RequestEnd();
    }
    // Beyond the report: the rules that changed it, and with the panel the explanation of the
    // amount paid and the range of a slip still running.
    const std::optional<PendingRange> pending =
        panel == PanelState::Shown ? SettlePending(slip) : std::optional<PendingRange>();
    const std::optional<Explanation> explanation =
        paid ? std::optional(ExplainPayout(slip, settlement, *paid, m_region.currencyDigits)) : std::nullopt;
    const std::vector<std::string> notes = ReportNotes(
        settlement, slip, m_region, explanation ? &*explanation : nullptr, pending ? &*pending : nullptr);
    if (panel == PanelState::Shown) {
        std::vector<std::string> explained;
        if (explanation)
            explained = ExplanationLines(*explanation, m_region);
        if (pending)
            explained.push_back(PendingLine(*pending, m_region, slip.rounding));
        m_panel->showExplanation(explained);
        showComparison(slip);
    }
    RichTextView& view = m_results.reportView();
    // Every selection still to run: nothing is returned yet, and the range says what can be.
    if (pending && pending->selections == EnteredSelections(slip)) {
        view.clear();
        AppendReportNotes(view, notes);
        return true;
    }
    if (!settlement.hasReport())
        return false;
    WriteSettlementReport(view, settlement, m_region, slip.rounding, notes);
    return true;
}

void CalculatorWindow::focusPrice(const Problem& problem) {
    if (problem.field != Field::Price || problem.selection < 1 || problem.selection > kMaxSelections)
        return;
    // Selected whole, so that the price typed next replaces it.
    QLineEdit* price = m_selections[static_cast<std::size_t>(problem.selection - 1)].priceEdit;
    price->setFocus(Qt::OtherFocusReason);
    price->selectAll();
}

void CalculatorWindow::showComparison(const Slip& slip) {
    const Comparison comparison = CompareBets(slip);
    if (comparison.refused())
        return;
    std::vector<ComparisonCells> rows;
    rows.reserve(comparison.rows.size());
    for (const ComparedBet& row : comparison.rows) {
        ComparisonCells& cells = rows.emplace_back(ComparisonRowCells(row, m_region, slip.rounding));
        // The bet as the panel's Bet list names it.
        cells[0] = std::string(row.bet->title);
    }
    m_panel->showComparison(rows);
}

} // namespace tallimo
