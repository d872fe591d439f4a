package android.app;

import android.content.Intent;

/** For the tests: starts an activity as the platform does, and reads the result it set. */
public final class TestActivities {
    /** Runs onCreate with intent as the activity's intent; the activity must have finished. */
    public static void start(Activity activity, Intent intent) {
        activity.setIntent(intent);
        activity.onCreate(null);
        if (!activity.finished) throw new AssertionError(activity.getClass().getName() + " did not finish");
    }

    public static int resultCode(Activity activity) {
        return activity.resultCode;
    }

    public static Intent resultData(Activity activity) {
        return activity.resultData;
    }

    private TestActivities() {}
}
