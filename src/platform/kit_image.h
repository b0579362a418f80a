// Kit images: image files read through the kit's file layer into handles.
#pragma once

#include "platform/kit_types.h"

// -1 when the file is missing or cannot be decoded (a line goes to Log.txt).
KitHandle LoadImageFile(const char* path);
// Size of an image or off-screen screen; 0 and -1 for an unknown handle.
int ImageSize(KitHandle image, int* width, int* height);
int ReleaseImage(KitHandle image);
// Releases every image (not the off-screen screens).
void ReleaseAllImages();
bool IsImageHandle(KitHandle image);
