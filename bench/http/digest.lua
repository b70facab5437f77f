-- SPDX-License-Identifier: GPL-3.0-or-later
-- wrk script (bench/http/run.sh): GET / with Digest credentials (RFC 2617,
-- qop "auth", MD5) of the user "zol". After "--" come the password and
-- "nonce opaque" pairs (an opaque of "-" for none): each thread takes one
-- nonce, shared by all of its connections as a browser shares one, and
-- counts its requests on it.
local bit = require("bit")
local band, bor, bxor, bnot, rol, tobit = bit.band, bit.bor, bit.bxor, bit.bnot, bit.rol, bit.tobit

local K, S = {}, {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21}
for i = 0, 63 do
    K[i] = tobit(math.floor(math.abs(math.sin(i + 1)) * 2 ^ 32) % 2 ^ 32)
end

local function md5hex(message)
    local len = #message
    message = message .. "\128" .. string.rep("\0", (55 - len) % 64)
    local bits = len * 8
    for i = 0, 7 do
        message = message .. string.char(math.floor(bits / 2 ^ (8 * i)) % 256)
    end
    local a0, b0, c0, d0 = tobit(0x67452301), tobit(0xefcdab89), tobit(0x98badcfe), tobit(0x10325476)
    local M = {}
    for chunk = 1, #message, 64 do
        for i = 0, 15 do
            local p = chunk + 4 * i
            local w1, w2, w3, w4 = message:byte(p, p + 3)
            M[i] = tobit(w1 + w2 * 256 + w3 * 65536 + w4 * 16777216)
        end
        local a, b, c, d = a0, b0, c0, d0
        for i = 0, 63 do
            local f, g
            if i < 16 then
                f, g = bor(band(b, c), band(bnot(b), d)), i
            elseif i < 32 then
                f, g = bor(band(d, b), band(bnot(d), c)), (5 * i + 1) % 16
            elseif i < 48 then
                f, g = bxor(b, c, d), (3 * i + 5) % 16
            else
                f, g = bxor(c, bor(b, bnot(d))), (7 * i) % 16
            end
            local s = S[math.floor(i / 16) * 4 + i % 4 + 1]
            f = tobit(f + a + K[i] + M[g])
            a, d, c = d, c, b
            b = tobit(b + rol(f, s))
        end
        a0, b0, c0, d0 = tobit(a0 + a), tobit(b0 + b), tobit(c0 + c), tobit(d0 + d)
    end
    local out = {}
    for _, v in ipairs({a0, b0, c0, d0}) do
        for i = 0, 3 do
            out[#out + 1] = string.format("%02x", band(bit.rshift(v, 8 * i), 0xff))
        end
    end
    return table.concat(out)
end

local nextThread = 0
function setup(thread)
    thread:set("slot", nextThread)
    nextThread = nextThread + 1
end

local nonce, opaque, count = nil, nil, 0
local ha1
local ha2 = md5hex("GET:/")
local cnonce

function init(args)
    ha1 = md5hex("zol:Quellwatt:" .. args[1])
    local i = (slot % ((#args - 1) / 2)) * 2 + 2
    nonce, opaque = args[i], args[i + 1]
    cnonce = string.format("c%07x", slot)
end

function request()
    count = count + 1
    local nc = string.format("%08x", count)
    local response = md5hex(ha1 .. ":" .. nonce .. ":" .. nc .. ":" .. cnonce .. ":auth:" .. ha2)
    local value = 'Digest username="zol", realm="Quellwatt", nonce="' .. nonce .. '", uri="/", qop=auth, nc=' .. nc ..
                      ', cnonce="' .. cnonce .. '", response="' .. response .. '"'
    if opaque ~= "-" then
        value = value .. ', opaque="' .. opaque .. '"'
    end
    return wrk.format("GET", "/", {Authorization = value})
end
