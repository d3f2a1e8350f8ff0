// Writes the shared settings file that is installed beside the program: the built-in defaults,
// in the file's own format. Run by the build; the argument is the file to write.
#include "app/settings.h"

#include <QFile>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    QFile file(QFile::decodeName(argv[1]));
    const QByteArray bytes = Settings().encode();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    return 0;
}
