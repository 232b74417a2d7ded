#pragma once

#include <QString>

// What the preview window needs of the image list: the image to show, and
// stepping the list's selection to the next or previous image.
class PreviewSource {
public:
    virtual ~PreviewSource() = default;
    virtual QString currentImagePath() const = 0;
    // Moves the selection by +1 or -1; false (and nothing changes) at the ends.
    virtual bool stepSelection(int delta) = 0;
};
