#!/usr/bin/env python3
"""Serves the web build's site (make web-serve) on 127.0.0.1 with the two
headers that make the page cross-origin isolated, so that its module may use
threads (SharedArrayBuffer).

Usage: scripts/web-serve.py [SITE] [--port PORT]   (default build-web/site, 8642)
"""
import argparse
import functools
import http.server
import sys

DEFAULT_PORT = 8642


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", nargs="?", default="build-web/site")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT)
    args = parser.parse_args()
    handler = functools.partial(IsolatedHandler, directory=args.site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"Serving {args.site} on http://127.0.0.1:{args.port}/ (Ctrl-C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
