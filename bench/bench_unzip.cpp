// Whole-process extraction throughput of hearthly-unzip (the panel's zip reader) against Info-ZIP
// unzip on the same ~100 MB archive, made by Info-ZIP zip in a temporary folder in the same run.
// Prints the times and the throughput ratio; the target is a ratio of at least 0.8.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Each tool extracts this many times. With an odd count of 5, median() returns the third-fastest
// time (index 5 / 2 = 2).
constexpr int Rounds = 5;

// Text that deflates about 3:1, like page files and catalogues, next to incompressible data
// standing in for photos and sounds: about 200 MB that zip to about 100 MB.
qint64 generateTree(const QString &root)
{
    // A fixed seed makes every run build the same tree and archive, so results from different runs
    // can be compared.
    std::mt19937 random(20261212);
    QStringList words;
    // This builds a vocabulary of 4096 words, each 3 to 10 letters long (3 + 0..7).
    for (int i = 0; i < 4096; ++i) {
        QString word;
        const int length = 3 + int(random() % 8);
        for (int c = 0; c < length; ++c)
            word += QChar('a' + int(random() % 26));
        words << word;
    }
    qint64 total = 0;
    // The 48 files spread over six part folders (f % 6). Every third file (f = 0, 3, 6, ...) is
    // binary, giving 16 binary and 32 text files. Sizes cycle through 2, 3, 4 and 5 MiB by f % 4,
    // 12 files each, 168 MiB in all.
    for (int f = 0; f < 48; ++f) {
        const QString folder = root + QStringLiteral("/house.hrp/part%1").arg(f % 6);
        QDir().mkpath(folder);
        QByteArray data;
        const bool binary = f % 3 == 0;
        const int size = (2 + f % 4) * 1024 * 1024;
        // The extra 64 bytes cover the text loop's overshoot of at most one word plus its
        // separator (10 + 1 bytes) before truncation, so the buffer does not grow again.
        data.reserve(size + 64);
        if (binary) {
            data.resize(size);
            // Each mt19937 draw fills four bytes. Every size is a multiple of 4, so the whole
            // buffer is written with random bytes that deflate cannot shrink.
            for (int i = 0; i + 4 <= size; i += 4) {
                const quint32 value = random();
                memcpy(data.data() + i, &value, 4);
            }
        } else {
            // Words are appended with a newline about one time in twelve and a space otherwise.
            // The loop overshoots, and the truncate below cuts the data back to exactly the
            // planned size.
            while (data.size() < size) {
                data += words.at(int(random() % words.size())).toLatin1();
                data += (random() % 12 == 0) ? '\n' : ' ';
            }
            data.truncate(size);
        }
        // For example, f = 4 gives part4/file4.txt, and f = 3 gives part3/file3.bin.
        QFile file(folder + QStringLiteral("/file%1.%2").arg(f).arg(binary ? "bin" : "txt"));
        // A file that cannot be opened, or a short write, returns -1, which main treats as a setup
        // failure through its bytes <= 0 check.
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return -1;
        // The total counts uncompressed bytes; main divides it by each median time to print MB/s.
        total += data.size();
    }
    return total;
}

// This measures the whole process, start-up included, from start to exit. It returns seconds, or
// -1 if the process could not finish, crashed or exited non-zero.
double runTimed(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // The tool's stderr reaches this program's stderr so failures are visible. Its stdout stays
    // inside QProcess and is never read.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // A timeout of -1 waits for as long as extraction takes, however slow.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return -1;
    }
    // nsecsElapsed gives sub-millisecond resolution; dividing by 1e9 turns it into seconds.
    return timer.nsecsElapsed() / 1e9;
}

// The check runs in one direction: each file under a must exist at the same relative path under b
// with the same size and bytes.
bool sameTree(const QString &a, const QString &b)
{
    QDirIterator it(a, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile left(path);
        QFile right(b + QLatin1Char('/') + QDir(a).relativeFilePath(path));
        // A counterpart missing under b fails to open, so it counts as a difference.
        if (!left.open(QIODevice::ReadOnly) || !right.open(QIODevice::ReadOnly) || left.size() != right.size())
            return false;
        // The sizes are already equal, so both files reach their end on the same 1 MiB read.
        while (!left.atEnd()) {
            if (left.read(1 << 20) != right.read(1 << 20))
                return false;
        }
        ++files;
    }
    // Requiring at least one file keeps two empty extractions from counting as a match.
    return files > 0;
}

// The list is taken by value so sorting does not disturb the caller's list. An even count would
// give the upper middle value, and the list must not be empty.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The path of the panel's extractor comes from the HEARTHLY_UNZIP macro that the build defines
    // as a string.
    const QString ours = QStringLiteral(HEARTHLY_UNZIP);
    // findExecutable searches PATH and returns an empty string when nothing is found.
    const QString zipTool = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzipTool = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // The exit code 2 marks a setup problem, 1 a failed or mismatched extraction, and 0 a finished
    // comparison whether or not the target was met.
    if (zipTool.isEmpty() || unzipTool.isEmpty()) {
        std::fprintf(stderr, "Info-ZIP zip and unzip are needed\n");
        return 2;
    }

    // QTemporaryDir deletes its folder and everything in it when it goes out of scope at the end
    // of main.
    QTemporaryDir temp;
    if (!temp.isValid())
        return 2;
    const QString source = temp.filePath(QStringLiteral("source"));
    const qint64 bytes = generateTree(source);
    if (bytes <= 0)
        return 2;
    const QString archive = temp.filePath(QStringLiteral("bench.hrpa"));
    // zip runs inside the source folder, so the archive stores names starting with house.hrp/. The
    // flags -r, -6 and -q select recursion, compression level 6 and quiet output.
    const double zipTime = runTimed(
        zipTool,
        {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-6"), archive, QStringLiteral("house.hrp")},
        source);
    if (zipTime < 0)
        return 2;
    const qint64 archiveBytes = QFileInfo(archive).size();
    std::printf("archive: %.1f MB holding %.1f MB in 48 files (zip -6 took %.2f s)\n", archiveBytes / 1e6, bytes / 1e6,
                zipTime);

    QVector<double> oursTimes, unzipTimes;
    const QString oursOut = temp.filePath(QStringLiteral("ours"));
    const QString unzipOut = temp.filePath(QStringLiteral("unzip"));
    // Each round times both tools once, giving Rounds samples per tool.
    for (int round = 0; round < Rounds; ++round) {
        // Alternate the order so neither tool always runs on a cache the other warmed.
        for (int turn = 0; turn < 2; ++turn) {
            // In round 0 this tool runs first; in round 1, turn 0 gives (1 + 0) % 2 = 1, so unzip
            // runs first.
            const bool oursTurn = (round + turn) % 2 == 0;
            const QString out = oursTurn ? oursOut : unzipOut;
            // Each run starts from an empty folder, so every extraction creates all 48 files and
            // none finds a previous copy.
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            const double seconds =
                oursTurn
                    ? runTimed(ours, {archive, QStringLiteral("-d"), out}, out)
                    : runTimed(unzipTool,
                               {QStringLiteral("-q"), QStringLiteral("-o"), archive, QStringLiteral("-d"), out}, out);
            // A single failed run aborts the whole benchmark with code 1.
            if (seconds < 0)
                return 1;
            (oursTurn ? oursTimes : unzipTimes).append(seconds);
        }
    }
    // Only the last round's two output folders still exist at this point, and they are compared
    // byte for byte.
    if (!sameTree(unzipOut, oursOut)) {
        std::fprintf(stderr, "hearthly-unzip and unzip extracted different files\n");
        return 1;
    }

    const double oursMedian = median(oursTimes);
    const double unzipMedian = median(unzipTimes);
    // The best time is the fastest single run, printed next to the median.
    const double oursBest = *std::min_element(oursTimes.begin(), oursTimes.end());
    const double unzipBest = *std::min_element(unzipTimes.begin(), unzipTimes.end());
    std::printf("hearthly-unzip: median %.3f s (%.0f MB/s), best %.3f s\n", oursMedian, bytes / 1e6 / oursMedian,
                oursBest);
    std::printf("unzip -o:       median %.3f s (%.0f MB/s), best %.3f s\n", unzipMedian, bytes / 1e6 / unzipMedian,
                unzipBest);
    // Dividing unzip's median time by ours gives our throughput relative to unzip. For example,
    // unzip at 1.00 s and ours at 1.25 s gives 0.80, which just meets the target.
    const double ratio = unzipMedian / oursMedian;
    std::printf("throughput ratio hearthly-unzip / unzip: %.2f (median of %d rounds; target >= 0.80: %s)\n", ratio,
                Rounds, ratio >= 0.8 ? "met" : "NOT met");
    // The exit code is 0 even when the target is not met; only the printed line reports that.
    return 0;
}
