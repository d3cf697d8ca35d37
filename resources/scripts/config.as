// Game configuration, read once when the game starts.

// Window size in pixels, and whether the game takes the whole screen.
int width = 800;
int height = 600;
bool fullScreen = false;

// The level that New Game loads: resources/levels/<levelName>/<levelName>.bsp
string levelName = "courtyard";

// The key-binding profile: resources/profiles/<profile>/binding.xml
string profile = "default";
