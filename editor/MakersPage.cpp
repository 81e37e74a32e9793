#include "editor/MakersPage.h"

void openMakersPage() {}
