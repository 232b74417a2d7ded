#pragma once

#include <QString>

// Makes sure a run can write into `folder` before it starts: creates it when
// missing, then writes and removes a probe file (permission bits alone do not
// tell, e.g. on read-only mounts). Empty when it can; otherwise the reason.
QString outputFolderProblem(const QString &folder);
