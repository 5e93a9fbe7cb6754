#include "PresentationResources.h"

#include "ProgramResources.h"

const StringTable& PresentationStrings() {
    static const StringTable table =
        LoadStringTableResource(QStringLiteral(":/presentation/presentation.strings"));
    return table;
}
