package cn.velmarin.toolkit;

import java.io.IOException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;

// A host application's function library that answers as a phone's would and records every
// call with its arguments, one line each: strings quoted, with the number of characters Java
// sees in them.
public final class FunctionLibrary {
    private static final List<String> calls = new ArrayList<>();
    private static boolean adLoaded;
    private static boolean adShowing;

    private FunctionLibrary() {}

    public static native void onBannerShow();
    public static native void onInterstitialClosed();
    public static native void onSongImported(String error);

    public static void setBannerIsTop(boolean top) { record("setBannerIsTop " + top); }
    public static void setBannerVisible(boolean visible) { record("setBannerVisible " + visible); }

    // An ad asked for is ready from then on, until it is shown.
    public static void doRequestFullAd() {
        record("doRequestFullAd");
        adLoaded = true;
    }
    public static boolean isFullAdFinished() {
        record("isFullAdFinished");
        return adLoaded && !adShowing;
    }
    public static void doShowFullAd(boolean show) {
        record("doShowFullAd " + show);
        if (show && adLoaded && !adShowing) {
            adLoaded = false;
            adShowing = true;
        }
    }
    public static boolean isAdShowing() { return adShowing; }

    public static void doRate() { record("doRate"); }
    public static void doSendEmail() { record("doSendEmail"); }
    public static void doEventByName(String name) { record("doEventByName " + quoted(name)); }
    public static void openWebUrl(String url) { record("openWebUrl " + quoted(url)); }
    public static void doOpenStoreUrl(String id) { record("doOpenStoreUrl " + quoted(id)); }
    public static void vibrate(int milliseconds) { record("vibrate " + milliseconds); }
    public static void doShake(int milliseconds) { record("doShake " + milliseconds); }

    // Copies the picture into the folder named by the system property "tilefall.photos".
    public static boolean copyToPhoto(String path, String name) {
        record("copyToPhoto " + quoted(path) + " " + quoted(name));
        try {
            Path target = Path.of(System.getProperty("tilefall.photos"))
                              .resolve(Path.of(name).getFileName());
            Files.copy(Path.of(path), target, StandardCopyOption.REPLACE_EXISTING);
            return true;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    // A song import: its end is reported from one of the host's threads, with what went wrong.
    public static boolean importSong(String path) throws InterruptedException {
        record("importSong " + quoted(path));
        runOnThread(() -> onSongImported(path.endsWith(".mid") ? "" : "no MIDI file: " + path));
        return true;
    }

    // The player closes the ad: the ad's own thread reports it.
    public static void closeAdFromThread() throws InterruptedException {
        runOnThread(() -> {
            adShowing = false;
            onInterstitialClosed();
        });
    }

    // A banner appears and an ad closes, both reported from one of the host's threads.
    public static void reportFromThread() throws InterruptedException {
        runOnThread(() -> {
            onBannerShow();
            onInterstitialClosed();
        });
    }

    // The calls recorded since the last time, one per line.
    public static synchronized String takeCalls() {
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }

    // Every thread the VM knows, named, one per line.
    public static String threadNames() {
        StringBuilder names = new StringBuilder();
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            names.append(thread.getName()).append('\n');
        }
        return names.toString();
    }

    // A loader that sees only the classes under `path`, as a second host application would.
    public static ClassLoader loaderOf(String path) throws IOException {
        return new URLClassLoader(new URL[] {Path.of(path).toUri().toURL()}, null);
    }

    public static synchronized void record(String call) { calls.add(call); }

    static String quoted(String text) {
        return "\"" + text + "\"(" + text.codePointCount(0, text.length()) + ")";
    }

    private static void runOnThread(Runnable report) throws InterruptedException {
        Thread thread = new Thread(report, "host report");
        thread.start();
        thread.join();
    }
}
