/*
 * Registers the compiled-in resources once, at the first call.
 */
#include "ui/UiResources.h"

#include <QtGlobal>

void ensureUiResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done);
}
