// The member name list as found beside the program: loaded, every entry split, a new identity
// added and the list written back.
#include "FuzzSupport.h"
#include "engine/registration/MemberList.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(registration::MemberList::fileName));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(inputBytes(data, size));
    file.close();
    AnsweringPrompter prompter;
    registration::MemberList list(dir.path());
    list.LoadMemberList(prompter);
    for (const QString &entry : list.items())
        registration::splitMemberEntry(entry, prompter);
    list.SaveNewIdentity({QStringLiteral("Ash"), QStringLiteral("Tom"), QStringLiteral("NON"), {}, {}, {}}, prompter);
    return 0;
}
