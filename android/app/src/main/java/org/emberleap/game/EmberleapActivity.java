package org.emberleap.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, loading the game's native library (libmain.so) and its dependencies. */
public class EmberleapActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_ttf", "openal", "main"};
    }
}
