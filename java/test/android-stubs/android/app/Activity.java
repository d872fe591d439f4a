package android.app;

import android.content.ContextWrapper;
import android.content.Intent;
import android.os.Bundle;

/**
 * Declarations of the platform class, for compiling the sample service in
 * the tests only.  Real enough for a test to start one: it keeps its intent
 * and the result it sets (TestActivities reads them).
 */
public class Activity extends ContextWrapper {
    public static final int RESULT_OK = -1;

    private Intent intent;
    int resultCode;
    Intent resultData;
    boolean finished;

    public Activity() {
        super(null);
    }

    protected void onCreate(Bundle savedInstanceState) {}

    public Intent getIntent() {
        return intent;
    }

    public void setIntent(Intent newIntent) {
        intent = newIntent;
    }

    public final void setResult(int resultCode, Intent data) {
        this.resultCode = resultCode;
        this.resultData = data;
    }

    public void finish() {
        finished = true;
    }
}
