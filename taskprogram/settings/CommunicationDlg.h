#pragma once

#include "RadioGroup.h"
#include "SettingsDialog.h"

// "Communication": the COM port the monitor is connected to (COM1 to COM4, each shown with the
// device it stands for) and the fixed line settings. The port cannot be changed while the monitor
// connection is busy. OK stores the port in the global settings and in the serial link's
// settings, so the link's next open uses it.
class CCommunicationDlg : public SettingsDialog {
public:
    enum Control { PortGroup = 1144, Com1 = 1018, Com2 = 1019, Com3 = 1020, Com4 = 1021 };

    // connectionState: the monitor connection's state; anything but 0 (idle) locks the port.
    explicit CCommunicationDlg(int connectionState, QWidget* parent = nullptr);

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    int connectionState_;
    RadioGroup ports_;
};
