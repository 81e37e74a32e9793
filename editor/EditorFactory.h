#pragma once
// The editor factory the products hand to the engine's constructor: creates the
// engine's VornEditor, which registers itself with the engine (editor pointer
// and has-editor flag). The engine deletes it when it is deleted.

class AEffEditor;
class VornAudio;

// [main thread]
AEffEditor* makeVornEditor(VornAudio* engine);
