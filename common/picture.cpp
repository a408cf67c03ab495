/*
 * Consumes the 54 header bytes in order, which leaves the input at its first pixel byte.
 */
#include "common/picture.h"

#include "common/console.h"

namespace kit {

Header read_header(InputStream& in) {
    std::array<int, header_size> A;
    for (int& value : A) value = in.get();
    // The low byte comes first: 128 and 2 give 128 + 256 * 2 = 640.
    return {A, A[18] + 256 * A[19], A[22] + 256 * A[23]};
}

void write_header(const Header& header, OutputStream& out) {
    for (const int value : header.A) out.put(value);
}

Header copy_header(InputStream& in, OutputStream& out) {
    const Header header = read_header(in);
    write_header(header, out);
    return header;
}

void print_size_line(const Header& header) {
    print("x=%i y=%i \n", header.x, header.y);
}

}  // namespace kit
