/*
 * Mixes colours in integers scaled by 255 * 255 = 65025, adding half of that before dividing so
 * that results round to nearest.
 */
#include "engine/LayerBlend.h"

void blendLayerRow(uint8_t *canvas, const uint8_t *layer, int count, bool layerHasAlpha, int opacity)
{
    for (int x = 0; x < count; ++x, layer += 4, canvas += 4) {
        const int a = (layerHasAlpha ? layer[3] : 255) * opacity;  // 0..65025
        if (a == 0)
            continue;
        for (int c = 0; c < 3; ++c)
            canvas[c] = uint8_t((layer[c] * a + canvas[c] * (65025 - a) + 32512) / 65025);
    }
}
