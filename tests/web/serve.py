"""A static host for the web tests and benchmarks: python's http.server, which never compresses,
serving the current folder on a free port of 127.0.0.1, and noting every response it sends.

    serve.py LOG [--gzip-encoded]

--gzip-encoded labels the .gz files as gzip-encoded (Content-Encoding: gzip), as some hosts do,
so that the browser unpacks them before the page sees them.

Its first line names the port, as http.server's does: "Serving HTTP on 127.0.0.1 port N ...".
Each response appends one line to LOG: "<bytes sent, headers and body> <status> <path>".
"""
import http.server
import sys
import threading


class Counted:
    """A write-only stream that counts what passes through it."""

    def __init__(self, stream):
        self.stream = stream
        self.count = 0

    def write(self, data):
        self.count += len(data)
        return self.stream.write(data)

    def flush(self):
        self.stream.flush()

    def close(self):
        self.stream.close()

    @property
    def closed(self):
        return self.stream.closed


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'  # keeps connections open, as real hosts do
    lock = threading.Lock()
    log = None
    encoded = False  # --gzip-encoded

    def setup(self):
        super().setup()
        self.wfile = Counted(self.wfile)

    def handle_one_request(self):
        before = self.wfile.count
        self.status = 0
        super().handle_one_request()
        sent = self.wfile.count - before
        if sent:
            with Handler.lock:
                Handler.log.write('%d %d %s\n' % (sent, self.status, getattr(self, 'path', '?')))
                Handler.log.flush()

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def end_headers(self):
        if Handler.encoded and self.status == 200 and self.path.split('?')[0].endswith('.gz'):
            self.send_header('Content-Encoding', 'gzip')
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    Handler.log = open(sys.argv[1], 'a')
    Handler.encoded = '--gzip-encoded' in sys.argv[2:]
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    print('Serving HTTP on 127.0.0.1 port %d (http://127.0.0.1:%d/) ...' %
          (server.server_port, server.server_port), flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
