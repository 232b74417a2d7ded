#pragma once

#include "model/TaskCatalogue.h"

#include <QIcon>

// The picture of a task kind: the icon theme's icon of the kind's icon name
// when the theme has one, else a simple pictogram drawn here.
QIcon taskIcon(TaskKind kind, int size);
// The drawn pictogram alone (for the fallback and for tests).
QPixmap drawnTaskIcon(TaskKind kind, int size);
