#include "FixedFrame.h"

#include "FormView.h"

void FixedFrame::OnFrameCreated() {
    SizeFrameToForm();
}

void FixedFrame::SizeFrameToForm() {
    if (const auto* form = dynamic_cast<FormView*>(GetActiveView())) {
        FixClientSize(form->FormSize());
    }
}
