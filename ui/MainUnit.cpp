#include "ui/MainUnit.h"

#include "ui_MainUnit.h"

#include "engine/CalculationDriver.h"
#include "engine/PromptSink.h"
#include "report/ReturnsReport.h"
#include "ui/BannerImage.h"
#include "ui/Dialogs.h"
#include "ui/DisplayUnit.h"
#include "ui/EndRequest.h"
#include "ui/HandlerGuard.h"
#include "ui/LinkLabel.h"
#include "ui/LinkTargets.h"
#include "ui/RadioGroup.h"
#include "ui/Resources.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <stdexcept>

using namespace tallimo;

namespace {

// The engine's messages as modal boxes, and its end request as the program's.
class WindowPromptSink final : public PromptSink {
public:
    void showMessage(std::string_view text) override {
        Dialogs::current().showPrompt(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    void requestEnd() override { RequestEnd(); }
};

constexpr int kClientWidth = 549;
constexpr int kClientHeight = 443;

// "MS Sans Serif" and "System" are Windows faces; elsewhere faces of similar shape stand in,
// at the same pixel heights.
void InsertFontSubstitutes() {
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"),
                                    QStringLiteral("DejaVu Sans Condensed"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("System"),
                                   {QStringLiteral("DejaVu Sans Condensed"),
                                    QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)done;
}

// The installed family that stands in for a face: the face itself or the first of its
// substitutes that is installed, as the font database would choose it, spelt as installed.
// A font that names that family is matched at once; one that names a face which is not
// installed makes the database ask fontconfig for its fallbacks first (a sort of every
// installed face) for each style, although a substitute then matches. When none is
// installed the face is named as it is, and the database searches.
QString InstalledFamily(const QString& face) {
    const QStringList installed = QFontDatabase::families();
    QStringList candidates{face};
    candidates += QFont::substitutes(face);
    for (const QString& candidate : candidates) {
        for (const QString& family : installed) {
            if (family.compare(candidate, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return face;
}

// The stand-ins of the two Windows faces, looked up once.
const QString& WindowFamily() {
    static const QString family = InstalledFamily(QStringLiteral("MS Sans Serif"));
    return family;
}

const QString& SystemFamily() {
    static const QString family = InstalledFamily(QStringLiteral("System"));
    return family;
}

// The window font has a cell height of 11 pixels: the largest size whose line height fits.
QFont WindowFont() {
    QFont font(WindowFamily());
    for (int pixels = 11; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= 11)
            break;
    }
    return font;
}

// The caption font: a character height of 11 pixels (8 point).
QFont CaptionFont() {
    QFont font(WindowFamily());
    font.setPixelSize(11);
    return font;
}

// The link font: a character height of 13 pixels (10 point), bold and underlined.
QFont LinkFont() {
    QFont font(SystemFamily());
    font.setPixelSize(13);
    font.setBold(true);
    font.setUnderline(true);
    return font;
}

QString FromSetting(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_region(RegionalSettings::FromEnvironment())
    , m_prompts(std::make_unique<WindowPromptSink>()) {
    InitResources();
    InsertFontSubstitutes();
    // The window font first, so the controls are created in it.
    setFont(WindowFont());
    ui->setupUi(this);

    // A fixed dialog frame: a title bar with the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    m_selections = {{
        {ui->P1Edit1, ui->RGpWp1, ui->RGpEw1},
        {ui->P1Edit2, ui->RGpWp2, ui->RGpEw2},
        {ui->P2Edit1, ui->RGpWp3, ui->RGpEw3},
        {ui->P2Edit2, ui->RGpWp4, ui->RGpEw4},
        {ui->P3Edit1, ui->RGpWp5, ui->RGpEw5},
        {ui->P3Edit2, ui->RGpWp6, ui->RGpEw6},
        {ui->P4Edit1, ui->RGpWp7, ui->RGpEw7},
        {ui->P4Edit2, ui->RGpWp8, ui->RGpEw8},
    }};

    const QString site = FromSetting(links::kSiteAddress);
    // The order in which a click's sender is looked up.
    m_links = {{
        {ui->Lbl13, site},
        {ui->AffilLbl1, FromSetting(links::kPartner1Url)},
        {ui->AffilLbl2, FromSetting(links::kPartner2Url)},
        {ui->AffilLbl3, FromSetting(links::kPartner3Url)},
        {ui->HelpLbl, site + QLatin1String(links::kHelpPath)},
        {ui->ImgBan, site + QLatin1String(links::kCasinoPath)},
    }};

    ui->Lbl13->setText(site);
    const QString connectTo = QStringLiteral("Click to connect to ");
    ui->AffilLbl1->setText(FromSetting(links::kPartner1Caption));
    ui->AffilLbl1->setToolTip(connectTo + FromSetting(links::kPartner1Site));
    ui->AffilLbl2->setText(FromSetting(links::kPartner2Caption));
    ui->AffilLbl2->setToolTip(connectTo + FromSetting(links::kPartner2Site));
    ui->AffilLbl3->setText(FromSetting(links::kPartner3Caption));
    ui->AffilLbl3->setToolTip(connectTo + FromSetting(links::kPartner3Site));
    ui->ImgBan->setPicture(LoadBannerPicture());

    ApplyFonts();
    ConnectHandlers();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::setDisplayForm(TDisplayForm* displayForm) {
    DisplayForm = displayForm;
}

void TForm1::ApplyFonts() {
    setFont(WindowFont());
    const QFont caption = CaptionFont();
    for (QLabel* label : {ui->StkLbl, ui->P1Lbl1, ui->P1Lbl2, ui->Label1, ui->Label4, ui->Label5, ui->Label8,
                          ui->Label9, ui->Label12})
        label->setFont(caption);
    const QFont link = LinkFont();
    for (QLabel* label : {ui->Lbl13, ui->AffilLbl1, ui->AffilLbl2, ui->AffilLbl3, ui->HelpLbl}) {
        label->setFont(link);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(palette);
    }
    // Labels are as wide as their text in the face that stands in; HelpLbl alone keeps its
    // fixed box, in which it wraps.
    for (QLabel* label : std::initializer_list<QLabel*>{
             ui->StkLbl, ui->P1Lbl1, ui->P1Lbl2, ui->Label1, ui->Label4, ui->Label5, ui->Label8, ui->Label9,
             ui->Label12, ui->Lbl13, ui->AffilLbl1, ui->AffilLbl2, ui->AffilLbl3})
        label->resize(label->sizeHint().width(), label->height());
}

void TForm1::ConnectHandlers() {
    connect(ui->CalcBtn, &QPushButton::clicked, this, Guarded([this](bool) { CalcBtnClick(); }));
    connect(ui->CloseBtn, &QPushButton::clicked, this, Guarded([this](bool) { CloseBtnClick(); }));
    for (LinkLabel* label : {ui->Lbl13, ui->AffilLbl1, ui->AffilLbl2, ui->AffilLbl3, ui->HelpLbl})
        connect(label, &LinkLabel::clicked, this, Guarded([this, label] { Lbl13Click(label); }));
    connect(ui->ImgBan, &BannerImage::clicked, this, Guarded([this] { Lbl13Click(ui->ImgBan); }));
}

void TForm1::FormCreate() {
    // The client area, whatever the window decorations take around it.
    setFixedSize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Given the focus when the window is first activated.
    ui->CalcBtn->setFocus(Qt::OtherFocusReason);
}

void TForm1::CalcBtnClick() {
    if (DisplayForm == nullptr)
        throw std::logic_error("The results window is missing");
    m_tables.clearWorkingTables();
    if (DisplayForm->isVisible()) {
        DisplayForm->hide();
        return;
    }
    if (CalculateReturns())
        DisplayForm->showResults();
    else
        DisplayForm->hide();
}

void TForm1::CloseBtnClick() {
    close();
}

void TForm1::Lbl13Click(QObject* sender) {
    for (const Link& link : m_links) {
        if (link.sender == sender) {
            // The result is of no concern: a link that does not open tells nothing.
            QDesktopServices::openUrl(QUrl(link.target, QUrl::StrictMode));
            return;
        }
    }
}

// The engine's value for a radio group's item index: `picked` for the one item that picks it
// and `otherwise` for every other index, -1 (no item selected) among them.
template <typename Value>
static Value ValueOfItem(int index, int item, Value picked, Value otherwise) {
    return index == item ? picked : otherwise;
}

CalcInputs TForm1::ReadInputs() const {
    CalcInputs inputs;
    inputs.stake = ui->StkEdit->text().toStdString();
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        const Selection& selection = m_selections[i];
        inputs.prices[i] = selection.price->text().toStdString();
        // Only "Won" counts in the win pass; only "1/4" is a quarter.
        inputs.results[i] = ValueOfItem(selection.wonPlaced->itemIndex(), 0, Result::Won, Result::Placed);
        inputs.placeTerms[i] =
            ValueOfItem(selection.terms->itemIndex(), 0, PlaceTerms::Quarter, PlaceTerms::Fifth);
    }
    // Only "Each Way" adds the place pass.
    inputs.mode = ValueOfItem(ui->RGpWinEach->itemIndex(), 1, Mode::EachWay, Mode::WinOnly);
    return inputs;
}

bool TForm1::CalculateReturns() {
    const CalcInputs inputs = ReadInputs();
    const std::optional<PassCounts> counts =
        RunCalculation(m_tables, inputs, m_region.decimalSeparator, *m_prompts);
    if (!counts || (counts->placeCount <= 0 && counts->winCount <= 0))
        return false;
    WriteReturnsReport(DisplayForm->reportView(), m_tables, m_region, counts->placeCount, counts->winCount);
    return true;
}
