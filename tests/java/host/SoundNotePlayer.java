import cn.velmarin.toolkit.FunctionLibrary;

// The host's note player: records each note it is asked to play with the function library's
// calls.
public final class SoundNotePlayer {
    private SoundNotePlayer() {}

    public static void playSound(String path) {
        FunctionLibrary.record("playSound \"" + path + "\"");
    }
}
