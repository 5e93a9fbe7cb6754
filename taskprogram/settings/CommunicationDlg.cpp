/*
 * Builds the Communication dialog: four port radios, each beside a label showing the path
 * SerialDevicePath gives for that index, and a form of fixed line settings shown only as text.
 * DoDataExchange moves the checked radio's position to and from the system database's COM port
 * index through a BoundAccessor. OnInitDialog reloads the global settings before the base
 * initialisation, and OnOK saves them only after a successful exchange.
 */
#include "CommunicationDlg.h"

#include "BoundAccessor.h"
#include "SerialDevice.h"
#include "StandardCommands.h"
#include "SystemDatabase.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int PortCount = 4;

} // namespace

CCommunicationDlg::CCommunicationDlg(int connectionState, QWidget* parent)
    : SettingsDialog(157, QStringLiteral("Communication"), parent), connectionState_(connectionState) {}

void CCommunicationDlg::CreateControls() {
    auto* portBox = new QGroupBox(QStringLiteral("Com Port"), this);
    auto* portGrid = new QGridLayout(portBox);
    // A radio's position in ports_ is the port index that is exchanged (index 0 is COM1), and its
    // id is Com1 + index, which lands on Com2 to Com4 because those ids run on from 1018 without a
    // gap.
    for (int index = 0; index < PortCount; ++index) {
        auto* radio = new QRadioButton(QStringLiteral("COM&%1:").arg(index + 1), portBox);
        auto* device = new QLabel(QString::fromStdString(SerialDevicePath(index)), portBox);
        device->setObjectName(QStringLiteral("device%1").arg(index + 1));
        portGrid->addWidget(radio, index, 0);
        portGrid->addWidget(device, index, 1);
        ports_.Add(radio);
        Bind(Com1 + index, radio);
    }
    portGrid->setColumnStretch(1, 1);
    Bind(PortGroup, portBox);

    auto* setupBox = new QGroupBox(QStringLiteral("Gas Monitor Communication Setup"), this);
    auto* setup = new QFormLayout(setupBox);
    // These pairs are only labels; nothing here reads or stores them.
    const std::pair<const char*, const char*> fixed[] = {
        {"Baud Rate:", "9600"},
        {"Stop Bits:", "1"},
        {"Data Bits:", "7"},
        {"Parity Check:", "Even"},
        {"Hardwire Mode:", "Leased-Line"},
        {"Handshake Type:", "Hard-Wired"},
        {"Text Line Terminator:", "CR-LF"},
    };
    for (const auto& [label, value] : fixed) {
        setup->addRow(QString::fromLatin1(label), new QLabel(QString::fromLatin1(value), setupBox));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(portBox);
    layout->addWidget(setupBox);
    AddButtons(*layout);
}

void CCommunicationDlg::DoDataExchange(DataExchange& dx) {
    const BoundAccessor<int> port(GetSystemDatabase(), &SystemDatabase::GetComPortIndex,
                                  &SystemDatabase::SetComPortIndex);
    ExchangeRadio(dx, ports_, port.Getter(), port.Setter());
}

void CCommunicationDlg::OnInitDialog() {
    // The stored port, which another program may have changed meanwhile.
    GetSystemDatabase().ReloadGlobalSettings();
    Dialog::OnInitDialog();
    // Any nonzero state disables the group and all four radios, so the stored port is shown but
    // cannot be changed, and OK writes back the same port.
    if (connectionState_ != 0) {
        Controls().EnableItems({PortGroup, Com1, Com2, Com3, Com4}, false);
    }
}

void CCommunicationDlg::OnOK() {
    // When the exchange fails, nothing is saved and the dialog stays open.
    if (UpdateData(true)) {
        GetSystemDatabase().SaveGlobalSettings();
        EndDialog(DialogResult::Ok);
    }
}
