// Settings read as globals.
int width = 800;
int height = 600;
bool fullScreen = true;
string levelName = "demo";
string profile = "";
