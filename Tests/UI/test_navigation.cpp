/*
 * Runs the file chooser without a user, once choosing a file and once cancelling. An event proc
 * records the messages and sets the folder on start, while an input source installed around
 * NavDialogRun gives the scripted answer. Afterwards the message order, the folder seen, the user
 * action and the reply are compared.
 */
#include "UI/UINavigation.h"
#include "UITestUtil.h"

#include <gtest/gtest.h>

TEST(FileChooser, ScriptedChoiceAndCancel) {
    for (bool choose : {true, false}) {
        SCOPED_TRACE(choose);
        NavDialogCreationOptions o;
        NavGetDefaultDialogCreationOptions(&o);
        o.optionFlags = 0x2065;
        o.clientName = CFSTR("Tonal");
        o.windowTitle = CFSTR("Choose a profile");
        NavDialogRef dialog = nullptr;
        // The lambda becomes a plain function pointer and so cannot capture; static storage lets
        // it reach the vector, which must then be emptied for each pass.
        static std::vector<UInt32> messages;
        messages.clear();
        NavEventProcPtr proc = [](UInt32 m, NavCBRec* rec, void*) {
            messages.push_back(m);
            if (m == kNavCBStart) {
                std::string folder = "/Library/Profiles";
                NavCustomControl(rec->context, kNavCtlSetLocation, &folder);
            }
        };
        ASSERT_EQ(NavCreateGetFileDialog(&o, nullptr, proc, nullptr, nullptr, nullptr, &dialog), 0);
        std::string seenFolder;
        UISetInputSource([&](WindowRef w) {
            NavDialogRef d = UIFileChooserOfWindow(w);
            seenFolder = UIFileChooserFolder(d);
            EXPECT_EQ(UIFileChooserOptions(d).optionFlags, 0x2065u);
            return choose ? UIChooseFile(w, "/tmp/a.icc") : UICancelFileChooser(w);
        });
        EXPECT_EQ(NavDialogRun(dialog), 0);
        // The source refers to choose and seenFolder, locals of this pass, so it is removed before
        // they go.
        UISetInputSource(nullptr);
        EXPECT_EQ(seenFolder, "/Library/Profiles");
        EXPECT_EQ(messages, (std::vector<UInt32>{kNavCBStart, kNavCBUserAction, kNavCBTerminate}));
        EXPECT_EQ(NavDialogGetUserAction(dialog), choose ? kNavUserActionChoose : kNavUserActionCancel);
        NavReplyRecord reply;
        NavDialogGetReply(dialog, &reply);
        EXPECT_EQ(reply.validRecord, choose);
        EXPECT_EQ(reply.path, choose ? "/tmp/a.icc" : "");
        NavDisposeReply(&reply);
        NavDialogDispose(dialog);
    }
}
