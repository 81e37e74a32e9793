#pragma once
// The whole GUI kit: geometry, bitmaps, drawing, views, controls, menus,
// the frame and the editor base.

#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CControls.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CGraphics.h"
#include "platform/vstgui/COptionMenu.h"
#include "platform/vstgui/CView.h"
