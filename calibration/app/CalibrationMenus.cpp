#include "CalibrationMenus.h"

#include "CalibrationCommands.h"
#include "MainFrame.h"
#include "OnlineMenus.h"

namespace {

using Item = MenuItem;
namespace Cmd = CalibrationCommand;
namespace Std = StandardCommand;

Item CalibrationHelpPopup() {
    return HelpPopup(Cmd::OpenManual, QStringLiteral("&About Calibration..."));
}

} // namespace

MenuResource CalibrationMainMenu() {
    return {FilePopup(false), Item::Popup(QStringLiteral("&View"), ToolBarAndStatusBar()),
            OptionsPopup(Cmd::Communication), CalibrationHelpPopup()};
}

MenuResource CalibrationWindowMenu(int templateId) {
    std::vector<Item> view = ToolBarAndStatusBar();
    if (templateId == CalibrationTemplate::Graphic || templateId == CalibrationTemplate::Numeric) {
        view.push_back(Item::Separator());
        view.push_back(Item::Command(QStringLiteral("Zoom &In"), Cmd::ZoomIn));
        view.push_back(Item::Command(QStringLiteral("Zoom &Out"), Cmd::ZoomOut));
    }
    // Every window menu offers the status window, which has no other way to open.
    std::vector<Item> window = {Item::Command(QStringLiteral("New &Numeric Window"), Cmd::NewNumericWindow),
                                Item::Command(QStringLiteral("New &Graphic Window"), Cmd::NewGraphicWindow),
                                Item::Command(QStringLiteral("C&ursor Values"), Cmd::CursorValues),
                                Item::Command(QStringLiteral("Calibration  &Status"), Cmd::CalibrationStatus),
                                Item::Separator()};
    for (Item& item : WindowArrangeItems()) {
        window.push_back(std::move(item));
    }
    return {FilePopup(true),
            Item::Popup(QStringLiteral("&Edit"),
                        {Item::Command(QStringLiteral("&Window Properties..."), Cmd::WindowProperties),
                         Item::Separator(),
                         Item::Command(QStringLiteral("&Copy to Clipboard\tCtrl+C"), Std::EditCopy)}),
            Item::Popup(QStringLiteral("&View"), std::move(view)),
            Item::Popup(QStringLiteral("&Sequence"),
                        {Item::Command(QStringLiteral("&Settings..."), Cmd::SequenceSettings),
                         Item::Separator(), Item::Command(QStringLiteral("S&tart..."), Cmd::StartSequence),
                         Item::Command(QStringLiteral("&Pause"), Cmd::PauseSequence),
                         Item::Command(QStringLiteral("St&op"), Cmd::StopSequence), Item::Separator(),
                         Item::Command(QStringLiteral("&Mark Interval"), Cmd::MarkInterval),
                         Item::Command(QStringLiteral("U&nmark All"), Cmd::UnmarkAll)}),
            Item::Popup(QStringLiteral("V&alues"),
                        {Item::Command(QStringLiteral("&Calculate..."), Cmd::Calculate),
                         Item::Command(QStringLiteral("&Download..."), Cmd::DownloadValues)}),
            Item::Popup(
                QStringLiteral("&Bank"),
                {Item::Command(QStringLiteral("&Upload Banks from Gas Monitor..."), Cmd::UploadBanks),
                 Item::Command(QStringLiteral("&Download Banks to Gas Monitor..."), Cmd::DownloadBanks),
                 Item::Separator(),
                 Item::Command(QStringLiteral("&Print all Banks from Gas Monitor..."), Cmd::PrintAllBanks)}),
            OptionsPopup(Cmd::Communication),
            Item::Popup(QStringLiteral("&Window"), std::move(window)),
            CalibrationHelpPopup()};
}

ToolBarResource CalibrationToolBar() {
    return {Std::FileNew,
            Std::FileOpen,
            0,
            Std::EditCopy,
            0,
            Std::FilePrint,
            0,
            Cmd::SequenceSettings,
            0,
            Cmd::StartSequence,
            Cmd::PauseSequence,
            Cmd::StopSequence,
            0,
            Cmd::LeftAxisFromZero,
            Cmd::LeftAxisMinToMax,
            0,
            Cmd::RightAxisFromZero,
            Cmd::RightAxisMinToMax,
            0,
            Cmd::ZoomIn,
            Cmd::ZoomOut,
            0,
            Cmd::WindowProperties,
            0,
            Cmd::CursorValues,
            0,
            Std::AppAbout};
}

void LoadCalibrationResources(MainFrame& frame) {
    frame.AddMenuResource(CalibrationTemplate::MainMenu, CalibrationMainMenu());
    for (const int id : {CalibrationTemplate::Graphic, CalibrationTemplate::Numeric,
                         CalibrationTemplate::Status, CalibrationTemplate::CursorValues}) {
        frame.AddMenuResource(id, CalibrationWindowMenu(id));
    }
    LabelToolBarButtons(frame, CalibrationWindowMenu(CalibrationTemplate::Graphic), CalibrationToolBar());
    frame.LoadToolBar(CalibrationToolBar());
    AddStandardAccelerators(frame);
    frame.AddAccelerator(Cmd::CalculateShowingIntervals,
                         QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_C));
    frame.AddAccelerator(Cmd::CalibrationValues, QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F));
    frame.LoadMenu(CalibrationTemplate::MainMenu);
}
