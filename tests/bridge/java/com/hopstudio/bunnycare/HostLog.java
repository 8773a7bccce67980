package com.hopstudio.bunnycare;

import java.util.ArrayList;
import java.util.List;

// What the stand-in host classes were asked, in order, for the native test to read back.
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();
    // When set, the next recorded call throws instead of returning.
    public static boolean throwNext = false;

    private HostLog() {}

    static synchronized void record(String call) {
        calls.add(call);
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("stand-in asked to fail: " + call);
        }
    }

    // The calls since the last take, one per line, and forgets them.
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    // Loads the game's JNI library named by the system property, as the host app would.
    public static void loadNative() {
        System.load(System.getProperty("bunnycare.jni.path"));
    }
}
