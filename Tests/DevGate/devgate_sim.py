#!/usr/bin/env python3
"""A simulator of the printer's DevGate web service, for the tests and the demo.

Answers on 127.0.0.1 only, on free ephemeral ports: plain HTTP (the device
description and the SOAP operations) and, when a certificate is given, HTTPS
(the SOAP operations).  Prints one line "READY http=<port> https=<port>" on
standard output when it listens, then serves until it is stopped.

Options:
  --plist FILE    the driver's DevGate.plist (namespace base URI)
  --config FILE   a JSON scenario (below); optional
  --log DIR       every request is written there as <n>.req (raw text:
                  request line, headers as received, empty line, body)

Scenario keys (all optional):
  "versions": [[3,0],[3,1]]      the SupportVersion entries of the description
  "padVersions": n                n entries of version 1.0 before those of "versions"
  "arraySize": n                  the ArraySize written (default: all entries)
  "padding": n                    an XML comment of n bytes at the end of the description
  "ssl": "false"                  the Ssl word; "portNo": 80 or "https" (the HTTPS port)
  "configuration": true           false leaves DevGateConfiguration out
  "description": "..."            a whole description body instead
  "authType": "Device"            AuthType of the GetAuthCapability reply
  "authKey": "K-0001"             AuthKey of the Login reply
  "renewalFlag": 1                MiddleServerRenewalFlag of the GetAuthCapability reply
  "renewalFlagFile": FILE         read the flag from this file at every request (a test
                                  changes it while the simulator runs)
  "screenFile": FILE              the inside of AppResGetMiddleServerSetting (a screen
                                  fixture) instead of the built-in four-control screen
  "encryption": ["AES", "word"]   Type and EncryptionWord of GetPrinterEncryptionSetting
  "replies": {"AppReqLogin": {"fault": "text" | "empty": true | "missing": true |
              "body": "..." | "delay": seconds | "raw": "text not XML"}}
  "tls": {"cert": FILE, "key": FILE}
"""
import argparse
import http.server
import json
import os
import plistlib
import socketserver
import ssl
import sys
import threading
import time

ENV = "http://schemas.xmlsoap.org/soap/envelope/"


class State:
    def __init__(self, args):
        self.base = "http://www.orvanta.jp/DevGate"
        if args.plist and os.path.exists(args.plist):
            with open(args.plist, "rb") as f:
                self.base = plistlib.load(f).get("NamespaceBaseURI", self.base)
        self.config = {}
        if args.config:
            with open(args.config) as f:
                self.config = json.load(f)
        self.log = args.log
        self.count = 0
        self.lock = threading.Lock()
        self.https_port = 0

    def record(self, handler, body):
        if not self.log:
            return
        with self.lock:
            self.count += 1
            n = self.count
        raw = handler.requestline + "\r\n"
        for k, v in handler.headers.items():
            raw += "%s: %s\r\n" % (k, v)
        raw += "\r\n"
        path = os.path.join(self.log, "%04d.req" % n)
        with open(path + ".tmp", "wb") as f:
            f.write(raw.encode("latin-1", "replace") + body)
        os.rename(path + ".tmp", path)


def description(state):
    c = state.config
    if "description" in c:
        return c["description"]
    versions = [[1, 0]] * c.get("padVersions", 0) + c.get("versions", [[3, 0], [3, 1]])
    size = c.get("arraySize", len(versions))
    entries = "".join(
        "<SupportVersion><DevGateVersion><Major>%d</Major><Minor>%d</Minor></DevGateVersion></SupportVersion>" % (ma, mi)
        for ma, mi in versions)
    port = c.get("portNo", 80)
    if port == "https":
        port = state.https_port
    conf = ""
    if c.get("configuration", True):
        conf = "<DevGateConfiguration><Ssl>%s</Ssl><PortNo>%s</PortNo><Type>true</Type></DevGateConfiguration>" % (
            c.get("ssl", "false"), port)
    padding = "<!--%s-->" % ("x" * c["padding"]) if c.get("padding") else ""
    return ('<?xml version="1.0" encoding="utf-8"?>\n<DeviceDescription>\n  <SupportVersionList>\n    '
            "<ArraySize>%d</ArraySize>%s\n  </SupportVersionList>\n  %s\n</DeviceDescription>%s\n"
            % (size, entries, conf, padding))


def envelope(state, content):
    return ('<?xml version="1.0" encoding="utf-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="%s"><SOAP-ENV:Body>%s'
            "</SOAP-ENV:Body></SOAP-ENV:Envelope>" % (ENV, content))


def m(state, name, inner):
    return '<m:%s xmlns:m="%s/service/DevGate-3-1">%s</m:%s>' % (name, state.base, inner, name)


MIDDLE_SERVER = (
    "<Language>en</Language>"
    "<ControlList><ArraySize>4</ArraySize>"
    "<Control><Name>1</Name><CustomName>User name</CustomName><Message>Enter your name</Message><Id>C01</Id>"
    "<UsageType>1</UsageType><EditType>3</EditType><Type>1</Type>"
    "<StringControl><Value>guest</Value><DisplayType>1</DisplayType><KeyBoardType>2</KeyBoardType>"
    "<Min>1</Min><Max>0x20</Max></StringControl></Control>"
    "<Control><Name>2</Name><CustomName>Copies</CustomName><Id>C02</Id><UsageType>1</UsageType>"
    "<EditType>1</EditType><Type>2</Type><NumericControl><Value>5</Value><DisplayType>1</DisplayType>"
    "<InputType>1</InputType><Min>1</Min><Max>999</Max></NumericControl></Control>"
    "<Control><Name>3</Name><CustomName>When</CustomName><Id>C03</Id><Type>4</Type>"
    "<DateAndTimeControl><Value><Year>2026</Year><Month>07</Month><Day>05</Day><Hour>09</Hour><Minute>30</Minute>"
    "<TimeZone><Hour>+09</Hour><Minute>00</Minute></TimeZone></Value><DisplayType>4</DisplayType>"
    "<DefaultType>2</DefaultType></DateAndTimeControl></Control>"
    "<Control><Name>4</Name><CustomName>Project</CustomName><Id>C04</Id><Type>6</Type>"
    "<StaticSelectionControl><Value>P2</Value><ListType>1</ListType><SelectionList><ArraySize>2</ArraySize>"
    "<Selection><Id>P1</Id><Name>Alpha</Name><Icon><No>1</No></Icon></Selection>"
    "<Selection><Id>P2</Id><Name>Beta</Name></Selection></SelectionList></StaticSelectionControl></Control>"
    "</ControlList>"
    "<Screen><Id>S01</Id><Message>Sign in</Message><Type>1</Type><LinkButtonList><ArraySize>1</ArraySize>"
    "<LinkButton><Id>L1</Id><Name>Next</Name><Entry>1</Entry></LinkButton></LinkButtonList>"
    "<Autheintication><Title>Intermediate server</Title><ExtensionSetting><Id>E1</Id><Type>2</Type>"
    "<Name>Extension</Name></ExtensionSetting></Autheintication></Screen>")


def renewal_flag(c):
    path = c.get("renewalFlagFile")
    if path and os.path.exists(path):
        with open(path) as f:
            return int(f.read().strip() or "0")
    return c.get("renewalFlag", 1)


def middle_server(c):
    path = c.get("screenFile")
    if path:
        with open(path, encoding="utf-8") as f:
            return f.read()
    return MIDDLE_SERVER


def default_reply(state, op):
    c = state.config
    if op == "AppReqGetAuthCapability":
        return m(state, "AppResGetAuthCapability",
                 "<EntryEnable>true</EntryEnable><MaxEntry>1000</MaxEntry><MaxAuth>10</MaxAuth><MaxTrack>0x10</MaxTrack>"
                 "<AuthType>%s</AuthType><AuthenticationServerInfoList_in_AuthCapability><ArraySize>2</ArraySize>"
                 "<AuthenticationServerInfo_in_AuthCapability><Index>0</Index><ServerName>Main office</ServerName>"
                 "</AuthenticationServerInfo_in_AuthCapability><AuthenticationServerInfo_in_AuthCapability>"
                 "<Index>1</Index><ServerName>Branch &amp; annex</ServerName>"
                 "</AuthenticationServerInfo_in_AuthCapability></AuthenticationServerInfoList_in_AuthCapability>"
                 "<TrackType>Account</TrackType><Public>true</Public><BoxAdmin>false</BoxAdmin>"
                 "<MiddleServerRenewalFlag>%d</MiddleServerRenewalFlag>" % (c.get("authType", "Device"), renewal_flag(c)))
    if op == "AppReqLogin":
        return m(state, "AppResLogin", "<AuthKey>%s</AuthKey>" % c.get("authKey", "K-0001"))
    if op == "AppReqLogout":
        return m(state, "AppResLogout", "")
    if op == "AppReqGetPrinterEncryptionSetting":
        return m(state, "AppResGetPrinterEncryptionSetting",
                 "<PrinterEncryptionSetting><Type>%s</Type><EncryptionWord>%s</EncryptionWord>"
                 "</PrinterEncryptionSetting>" % tuple(c.get("encryption", ["AES", "Orchid-42"])))
    if op == "AppReqGetMiddleServerSetting":
        return m(state, "AppResGetMiddleServerSetting", middle_server(c))
    return None


def make_handler(state, scheme):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        server_version = "DevGateSim/1.0"

        def log_message(self, fmt, *args):
            pass

        def answer(self, status, body, ctype="text/xml; charset=utf-8"):
            data = body.encode("utf-8") if isinstance(body, str) else body
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            self.wfile.flush()

        def do_GET(self):
            state.record(self, b"")
            if scheme == "http" and self.path == "/DevGate/DeviceDescription/":
                delay = state.config.get("descriptionDelay", 0)
                if delay:
                    time.sleep(delay)
                self.answer(200, description(state))
            else:
                self.answer(404, "")

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or "0")
            body = self.rfile.read(length) if length > 0 else b""
            state.record(self, body)
            action = self.headers.get("SOAPACTION", "")
            op = action.rsplit("#", 1)[-1]
            configured = state.config.get("replies", {}).get(op, {})
            if configured.get("delay"):
                time.sleep(configured["delay"])
            if self.path != "/DevGate":
                self.answer(404, "")
            elif "fault" in configured:
                self.answer(500, envelope(state, "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                                 "<detail><ErrorDetails>%s</ErrorDetails></detail>"
                                                 "</SOAP-ENV:Fault>" % configured["fault"]))
            elif configured.get("empty"):
                self.answer(200, "")
            elif "raw" in configured:
                self.answer(200, configured["raw"], "text/plain")
            elif "body" in configured:
                self.answer(200, envelope(state, configured["body"]))
            elif configured.get("missing"):
                self.answer(200, envelope(state, m(state, "AppResSomethingElse", "")))
            else:
                reply = default_reply(state, op)
                if reply is None:
                    self.answer(500, envelope(state, "<SOAP-ENV:Fault><detail><ErrorDetails>Unknown operation"
                                                     "</ErrorDetails></detail></SOAP-ENV:Fault>"))
                else:
                    self.answer(200, envelope(state, reply))

    return Handler


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = False

    def handle_error(self, request, client_address):
        pass


class TLSServer(Server):
    def __init__(self, addr, handler, context):
        self.context = context
        super().__init__(addr, handler)

    def get_request(self):
        sock, addr = self.socket.accept()
        sock.settimeout(10)
        try:
            return self.context.wrap_socket(sock, server_side=True), addr
        except (ssl.SSLError, OSError):
            sock.close()
            raise


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--plist")
    p.add_argument("--config")
    p.add_argument("--log")
    args = p.parse_args()
    state = State(args)
    if state.log:
        os.makedirs(state.log, exist_ok=True)
    servers = []
    tls = state.config.get("tls")
    if tls:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(tls["cert"], tls["key"])
        https = TLSServer(("127.0.0.1", 0), make_handler(state, "https"), ctx)
        state.https_port = https.server_address[1]
        servers.append(https)
    http_server = Server(("127.0.0.1", 0), make_handler(state, "http"))
    servers.append(http_server)
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    sys.stdout.write("READY http=%d https=%d\n" % (http_server.server_address[1], state.https_port))
    sys.stdout.flush()
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
