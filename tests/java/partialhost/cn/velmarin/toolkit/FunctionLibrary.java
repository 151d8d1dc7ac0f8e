package cn.velmarin.toolkit;

import java.util.ArrayList;
import java.util.List;

// An older host's function library: some methods missing, one with another signature, two that
// fail, and no note player beside it.
public final class FunctionLibrary {
    private static final List<String> calls = new ArrayList<>();

    private FunctionLibrary() {}

    public static native void onBannerShow();
    public static native void onInterstitialClosed();

    public static void setBannerIsTop(int top) { calls.add("setBannerIsTop " + top); }
    public static void doEventByName(String name) { calls.add("doEventByName " + name); }

    public static void doRate() { throw new IllegalStateException("no store on this device"); }
    public static boolean isFullAdFinished() { throw new UnsupportedOperationException("no ads"); }

    public static synchronized String takeCalls() {
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }
}
