/*
 * Builds the page of task links with fixed positions, keeps its two recent links current and tints
 * its background picture to the workspace colour. A click runs an action that goes through the
 * replaceable functions in services_, which send a process to the client, create a document or
 * open a web page. Captions travel the other way: the client is asked for the state of the open
 * process, and RecentLinkText() turns its answer into link text. The constructor fills in missing
 * services before anything uses them, and the refresh timer runs only between showEvent() and
 * hideEvent().
 */
#include "gui/widgets/docform/StartPage.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "controls/icon/XPIcon.h"
#include "gui/widgets/docform/StartPageArt.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Util.h"
#include "rtl/ServerAbsence.h"
#include "rtl/TextRules.h"
#include "rtl/abi/ComPtr.h"
#include "rtl/dialogs/Rt_forms.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

constexpr const char* kOpenObject = "Plenorin:OpenObject";
constexpr const char* kRecentDocument = "ObjectKind=RecentDocument|Index=1";
constexpr const char* kRecentProject = "ObjectKind=RecentProject|Index=1";
constexpr const char* kCustomize = "Client:CustomizeResources";
constexpr const char* kLearningGuidesUrl = "https://www.veltrana.com/qev/learning-guides";
constexpr const char* kKnowledgeBaseUrl = "https://www.veltrana.com/qev/knowledge-base";

// After the call, a link whose server does not run says why nothing happened.
void SayWhyServerOfProcessIsAbsent(const std::string& process) {
    // The part before the colon names the server, so "Plenorin:OpenObject" gives "Plenorin".
    // Without a colon the whole string is taken. Other servers, such as Client, get no message.
    const std::string server = process.substr(0, process.find(':'));
    if (SameTextNoCase(server, "Quillar"))
        SayWhyHelpCannotBeShown();
    else if (SameTextNoCase(server, "Plenorin"))
        SayWhyWorkspaceIsAbsent("The project or document cannot be opened");
}

// The buffer is sized for both the parameters and the announced answer: 32 characters with size 0
// give 33 bytes, and an empty text with size 256 gives 256.
void SendToClient(const std::string& process, const std::string& parameters, int size) {
    // The call may write its answer into the buffer when size is not 0.
    std::vector<char> buffer(
        std::max<std::size_t>(static_cast<std::size_t>(size), parameters.size() + 1), '\0');
    std::copy(parameters.begin(), parameters.end(), buffer.begin());
    if (!GetClient()) return;
    // A failing process is logged and goes no further, so a standard exception does not pass
    // through the Qt signal that started the call.
    try {
        SendClientMessage(process.c_str(), buffer.data(), size, nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qev: %s: %s\n", process.c_str(), e.what());
    }
    SayWhyServerOfProcessIsAbsent(process);
}

// Asks what caption a process would have with these parameters, without running it. An empty
// result means there is no client, no messaging interface or no caption, and callers treat all
// three alike.
std::string StateCaption(const std::string& process, const std::string& parameters) {
    IClient* client = GetClient();
    if (!client) return {};
    ComPtr<IClient> keep(client);
    ComPtr<IClientMessaging> messaging = keep.As<IClientMessaging>();
    if (!messaging) return {};
    std::vector<char> params(1024, '\0'), name(1024, '\0'), caption(1024, '\0'), image(1024, '\0');
    // At most 1023 characters are copied into each zeroed buffer of 1024, so the last byte remains
    // a terminator; longer input is cut.
    std::copy_n(process.begin(), std::min<std::size_t>(process.size(), 1023), name.begin());
    std::copy_n(parameters.begin(), std::min<std::size_t>(parameters.size(), 1023), params.begin());
    Bool32 enabled = kFalse32, checked = kFalse32, visible = kFalse32;
    messaging->GetProcessState(name.data(), params.data(), nullptr, &enabled, &checked, &visible,
                               caption.data(), image.data());
    // Forces an end within the buffer, so the conversion to a string cannot run past it whatever
    // the call wrote.
    caption.back() = '\0';
    return caption.data();
}

void CreateDocumentOfKind(const std::string& kind) {
    if (!GetClient()) return;
    IServerDocument* document = nullptr;
    // The new document comes back with a reference that this function has to release. A pointer
    // still null afterwards means none was made, and the user is told why.
    CreateNewDocument(kind, &document);
    if (document)
        document->Release();  // the page has no use for it
    else
        SayWhyKindCannotBeMade("A new " + kind + " cannot be created", kind);
}

// A readable picture in the program's System folder takes precedence. If it is missing or cannot
// be loaded, the drawn one stands in.
QImage WatermarkFile() {
    const QString file = QString::fromStdString(GetProgramFolder() + "System/Watermark.Bmp");
    QImage image;
    if (QFileInfo::exists(file) && image.load(file)) return image;
    return DrawnWatermark();
}

// The size is in pixels, not points, to match the page's fixed pixel positions.
QFont PageFont(const char* family, int pixels) {
    QFont font(family);
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

// Drops everything up to the first blank and then the folder: "Open C:\Work\Amp.PrjPcb" with the
// prefix "Most recent project - " gives "Most recent project - Amp.PrjPcb". An empty answer gives
// no value, which tells the caller to disable the link.
std::optional<std::string> RecentLinkText(const std::string& prefix, const std::string& answer) {
    if (answer.empty()) return std::nullopt;
    std::string rest = answer;
    if (const std::size_t blank = rest.find(' '); blank != std::string::npos)
        rest.erase(0, blank + 1);
    // Paths may come in either form of separator.
    const std::size_t slash = rest.find_last_of("/\\");
    if (slash != std::string::npos) rest.erase(0, slash + 1);
    return prefix + rest;
}

// Scales each colour channel so that the top left pixel takes exactly the workspace colour and the
// rest keep their relation to it. The picture therefore needs plain background in that corner. A
// null picture is returned unchanged.
QImage TintToWorkspace(const QImage& picture, TColor workspace) {
    if (picture.isNull()) return picture;
    // RGB888 stores red, green and blue as three bytes per pixel, which the direct indexing and
    // the step of 3 below depend on. Each row is fetched anew because rows may be padded.
    QImage image = picture.convertToFormat(QImage::Format_RGB888);
    const QRgb reference = image.pixel(0, 0);
    const TColor target = ColorToRGB(workspace);
    // With red 200 in the corner and 100 wanted the factor is 0.5, so 201 becomes 100.5 and rounds
    // to 100. A channel that is 0 in the corner has no ratio and keeps its values.
    const double scale[3] = {
        qRed(reference) ? GetRValue(target) / double(qRed(reference)) : 1.0,
        qGreen(reference) ? GetGValue(target) / double(qGreen(reference)) : 1.0,
        qBlue(reference) ? GetBValue(target) / double(qBlue(reference)) : 1.0,
    };
    const auto channel = [](int value, double factor) {
        // nearbyint rounds halves to the even neighbour.
        return static_cast<uchar>(std::clamp(std::nearbyint(value * factor), 0.0, 255.0));
    };
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, row += 3) {
            row[0] = channel(row[0], scale[0]);
            row[1] = channel(row[1], scale[1]);
            row[2] = channel(row[2], scale[2]);
        }
    }
    return image;
}

// The page uses the end colour of the gradient; the start colour is fetched only because the call
// returns both.
TColor WorkspaceColor() {
    TColor begin = 0, end = 0;
    GetXPGradientColors(begin, end);
    return end;
}

TStartPageLink::TStartPageLink(const QString& name, const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFont(PageFont("Arial", 12));
    setStyleSheet("color: white; background: transparent;");
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TStartPageLink::enterEvent(QEnterEvent* event) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QLabel::enterEvent(event);
}

void TStartPageLink::leaveEvent(QEvent* event) {
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
    QLabel::leaveEvent(event);
}

// A click counts only if the left button is released inside the label, so the user can cancel by
// dragging off it. A disabled link emits nothing.
void TStartPageLink::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

TStartPage::TStartPage(QWidget* parent, StartPageServices services)
    : TXPBitmapPanel(parent), services_(std::move(services)) {
    setObjectName("WorkSpacePanel");
    SetAlignment(taRightJustify);
    SetLayout(tlBottom);
    // Only services the caller left empty receive a default, so a caller can replace any one of
    // them alone. This must come before the links and the final colouring, which call them without
    // checking.
    if (!services_.send) services_.send = SendToClient;
    if (!services_.createDocument) services_.createDocument = CreateDocumentOfKind;
    if (!services_.caption) services_.caption = StateCaption;
    if (!services_.openUrl)
        services_.openUrl = [](const std::string& url) {
            if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url))))
                ShowErrorMessage("No web browser could open " + url + ".");
        };
    if (!services_.watermark) services_.watermark = WatermarkFile;

    AddHeading("Label_PickATask", "Pick a task", {25, 20});
    AddHeading("Label_OpenAProjectOrDocument", "or open a project or document", {25, 265});
    AddHeading("Label_OrGetHelp", "or get help", {25, 450});

    // The returned action keeps the bare pointers, not copies of the text, and runs long after
    // this constructor. Only literals or constants that live as long as the program may be passed.
    const auto send = [this](const char* process, const char* parameters, int size) {
        return [this, process, parameters, size] { Send(process, parameters, size); };
    };
    AddLink("Label_NewProejct_PCB", "Imagel_NewProejct_PCB",
            "Create a new Board Level Design Project", {25, 60},
            [this] { NewProject("PcbProject"); });
    AddLink("Label_NewProject_FPGA", "Imagel_NewProject_FPGA", "Create a new FPGA Design Project",
            {25, 130}, [this] { NewProject("FpgaProject"); });
    AddLink("Label_NewProject_LIB", "Imagel_NewProject_LIB",
            "Create a new Integrated Library Package", {25, 195},
            [this] { NewProject("IntegratedLibrary"); });
    AddLink("Label_SystemInformation", "Image_SystemInformation", "Display System Information",
            {380, 60}, send("Client:SetupEDAServers", "", 256));
    AddLink("Label_Customize", "Image_Customize", "Customize Resources", {380, 130},
            send(kCustomize, "", 256));
    AddLink("Label_DoOpen", "Image_DoOpen", "Open a project or document", {25, 305},
            send(kOpenObject, "", 256));
    AddLink("Label_RecentProject", "Image_MostRecent", "Most recent project", {25, 370},
            send(kOpenObject, kRecentProject, 0));
    // Both are found by the names given just above and then used without a null check, so the
    // names have to agree.
    recentProject_ = Link("Label_RecentProject");
    recentIcon_ = Icon("Image_MostRecent");
    // The shared icon belongs to the project link; the document link gets none of its own.
    recentDocument_ = new TStartPageLink("Label_RecentDocument", "Most recent document", this);
    connect(recentDocument_, &TStartPageLink::clicked, this, send(kOpenObject, kRecentDocument, 0));
    {
        // The two links share one icon: the project link lines up with its top and the document
        // link with its bottom. QRect::right() and bottom() name the last pixel, hence the + 1; an
        // icon at x 25 that is 32 wide puts the links at 61, a gap of 4.
        const QRect icon = recentIcon_->geometry();
        recentProject_->adjustSize();
        recentDocument_->adjustSize();
        recentProject_->move(icon.right() + 1 + 4, icon.top());
        recentDocument_->move(icon.right() + 1 + 4, icon.bottom() + 1 - recentDocument_->height());
    }
    AddLink("Label_OnlineHelp", "Image_DoOnlineHelp", "QEV Online help", {25, 490},
            send("Quillar:RunHelpTopic", "FileName=\\Help\\QEVMainPage.chm|Topic=contents", 0));
    AddLink("Label_BubbleHelp", "Image_BubbleHelp", "QEV Quillar", {230, 490},
            send("Quillar:BubbleHelp", "", 256));
    AddLink("Label_LearningGuides", "Image_LearningGuides", "QEV Learning Guides", {25, 555},
            [this] { services_.openUrl(kLearningGuidesUrl); });
    AddLink("Label_KnowledgeBase", "Image_KnowledgeBase", "QEV Knowledge Base", {230, 555},
            [this] { services_.openUrl(kKnowledgeBaseUrl); });

    // The timer is only prepared here; showEvent() starts it.
    refresh_ = new QTimer(this);
    refresh_->setInterval(services_.refreshMs);
    connect(refresh_, &QTimer::timeout, this, [this] {
        if (isVisible()) RefreshRecentLinks();
    });
    ApplyWorkspaceColor();
}

void TStartPage::AddHeading(const char* name, const QString& text, QPoint at) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = PageFont("Franklin Gothic Medium", 29);
    label->setFont(font);
    label->setStyleSheet(
        QString("color: %1; background: transparent;").arg(ToQColor(clBtnFace).name()));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label must take the size of its text before it is placed, as it has no layout to do so.
    label->adjustSize();
    label->move(at);
}

// Places an icon and its text link side by side and gives both the same action, so clicking either
// one has the same effect.
void TStartPage::AddLink(const char* name, const char* iconName, const QString& text, QPoint iconAt,
                         std::function<void()> action) {
    auto* icon = new TXPIcon(this);
    icon->setObjectName(iconName);
    icon->ReadData(IconDataOf(StartPageIconImage(iconName)));
    icon->setCursor(Qt::PointingHandCursor);
    icon->move(iconAt);
    auto* link = new TStartPageLink(name, text, this);
    link->adjustSize();
    // Beside its icon, centred on it.
    link->move(iconAt.x() + icon->width() + 4, iconAt.y() + (icon->height() - link->height()) / 2);
    connect(link, &TStartPageLink::clicked, this, action);
    connect(icon, &TXPIcon::clicked, this, action);
}

// The search covers direct children only and returns nullptr for an unknown name.
TStartPageLink* TStartPage::Link(const QString& name) const {
    return findChild<TStartPageLink*>(name, Qt::FindDirectChildrenOnly);
}

TXPIcon* TStartPage::Icon(const QString& name) const {
    return findChild<TXPIcon*>(name, Qt::FindDirectChildrenOnly);
}

void TStartPage::Send(const std::string& process, const std::string& parameters, int size) {
    services_.send(process, parameters, size);
}

// The request to show the panel follows the creation, and is sent whether or not a project was
// made.
void TStartPage::NewProject(const std::string& kind) {
    services_.createDocument(kind);
    Send(kCustomize, "Action=Show|ObjectKind=Panel|ID=ProjectGroup", 0);
}

void TStartPage::UpdateRecentLink(TStartPageLink* link, const std::string& prefix,
                                  const std::string& parameters) {
    const std::optional<std::string> text =
        RecentLinkText(prefix, services_.caption(kOpenObject, parameters));
    // Without a recent item the link is disabled and emptied, and adjustSize() then shrinks it, so
    // neither text nor a clickable area is left.
    link->setEnabled(text.has_value());
    link->setText(text ? QString::fromStdString(*text) : QString());
    link->adjustSize();
}

// The document link is anchored by its bottom edge, so that edge is read before the new text
// changes its size. With the bottom at 399 and a new height of 20 the link moves to y 380 and
// still ends at 399.
void TStartPage::RefreshRecentLinks() {
    const int bottom = recentDocument_->geometry().bottom();
    UpdateRecentLink(recentDocument_, "Most recent document - ", kRecentDocument);
    UpdateRecentLink(recentProject_, "Most recent project - ", kRecentProject);
    recentDocument_->move(recentDocument_->x(), bottom + 1 - recentDocument_->height());
    // The icon serves both links and disappears only when neither has anything to open.
    recentIcon_->setVisible(recentDocument_->isEnabled() || recentProject_->isEnabled());
}

// Sets the plain colour in every case and the tinted picture only on screens deep enough for it.
// It runs once from the constructor and again on each palette or style change.
void TStartPage::ApplyWorkspaceColor() {
    const TColor workspace = WorkspaceColor();
    Color = workspace;
    // The depth comes from the service if one is set, else from the widget's screen, else from the
    // general query when the widget has no screen.
    const int depth = services_.screenDepth ? services_.screenDepth()
                      : screen()            ? screen()->depth()
                                            : GetScreenColorDepth();
    // True colour: X servers report 24 bits for it, other platforms 32.
    if (depth >= 24) {
        // The picture is fetched afresh each time, so rounding from earlier tints does not add up.
        // If none is available, the bitmap already in place is tinted again.
        const QImage picture = services_.watermark();
        if (!picture.isNull()) SetBitmap(picture);
        SetBitmap(TintToWorkspace(Bitmap(), workspace));
    }
    update();
}

void TStartPage::showEvent(QShowEvent* event) {
    TXPBitmapPanel::showEvent(event);
    // The links are refreshed at once, since the first tick of the timer comes only after a full
    // interval.
    RefreshRecentLinks();
    refresh_->start();
}

void TStartPage::hideEvent(QHideEvent* event) {
    refresh_->stop();
    TXPBitmapPanel::hideEvent(event);
}

bool TStartPage::event(QEvent* event) {
    // The base class handles the event first, so the colours are worked out after it has reacted
    // to the new palette or style.
    const bool handled = TXPBitmapPanel::event(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        ApplyWorkspaceColor();
    return handled;
}

}  // namespace qev
