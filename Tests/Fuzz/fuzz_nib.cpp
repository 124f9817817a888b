// Nib files: any bytes as a nib; every window it names is built, dumped as
// text and drawn as a picture, then disposed of.
#include "FuzzSupport.h"
#include "UI/UIDriver.h"
#include "UI/UINib.h"
#include "UI/UIToolkit.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzWriteFile(data, size, ".nib");
    IBNibRef nib = nullptr;
    if (UICreateNibReferenceFromFile(path, &nib) == 0 && nib) {
        const std::string picture = FuzzRoot() + "/picture.png";
        for (const std::string& name : UICopyNibWindowNames(nib)) {
            WindowRef window = nullptr;
            if (CreateWindowFromNib(nib, CFSTR(name), &window) != 0 || !window) continue;
            (void)UIDumpWindow(window);
            (void)UISaveWindowPicture(window, picture);
            DisposeWindow(window);
        }
        DisposeNibReference(nib);
    }
    ::unlink(path.c_str());
    return 0;
}
