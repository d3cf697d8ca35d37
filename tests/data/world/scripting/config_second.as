int width = 1024;
