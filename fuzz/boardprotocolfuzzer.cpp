// The board's byte protocol: any byte stream is taken, and only a read's last byte is answered.
#include "boardmodel.h"
#include "protocol.h"

#include "fuzzinput.h"

#include <optional>

using namespace station::board;
using station::fuzz::require;
using station::wire::byteOf;
using station::wire::Command;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    BoardModel model(makeCard(station::fuzz::cardOf(data, size)));
    // The registers as the commands set them: direction and latch of A, then of B.
    std::uint8_t registers[4] = {};
    std::optional<std::uint8_t> pending;
    for (std::size_t at = 1; at < size; ++at) {
        const std::uint8_t byte = data[at];
        const std::optional<std::uint8_t> reply = model.receive(byte);
        const ByteMeaning meaning = model.lastMeaning();
        if (pending) {
            require(meaning == ByteMeaning::Argument && !reply);
            const int port = *pending == byteOf(Command::DIR_A) || *pending == byteOf(Command::WRITE_A) ? 0 : 2;
            registers[port + (*pending == byteOf(Command::WRITE_A) || *pending == byteOf(Command::WRITE_B) ? 1 : 0)] = byte;
            pending.reset();
            continue;
        }
        const bool read = byte == byteOf(Command::READ_A) || byte == byteOf(Command::READ_B);
        require(meaning == (station::wire::commandName(byte).isEmpty() ? ByteMeaning::Ignored : ByteMeaning::Command));
        require(reply.has_value() == read);
        if (reply) {
            // Output lines read back their latch.
            const int port = byte == byteOf(Command::READ_A) ? 0 : 2;
            const std::uint8_t outputs = registers[port];
            require((*reply & outputs) == (registers[port + 1] & outputs));
        }
        if (meaning == ByteMeaning::Command && !read)
            pending = byte;
        require(!model.card().show().isEmpty());
    }
    return 0;
}
