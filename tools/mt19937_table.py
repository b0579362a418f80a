#!/usr/bin/env python3
# Independent 1998 MT19937 (sgenrand with Knuth's 69069 LCG) for test tables.
N,M=624,397
def sgenrand(seed):
    mt=[0]*N
    for i in range(N):
        mt[i]=seed&0xffff0000
        seed=(69069*seed+1)&0xffffffff
        mt[i]|=(seed&0xffff0000)>>16
        seed=(69069*seed+1)&0xffffffff
    return mt
def gen(seed,count):
    mt=sgenrand(seed); mti=N; out=[]
    mag=[0,0x9908b0df]
    while len(out)<count:
        if mti>=N:
            for kk in range(N-M):
                y=(mt[kk]&0x80000000)|(mt[kk+1]&0x7fffffff)
                mt[kk]=mt[kk+M]^(y>>1)^mag[y&1]
            for kk in range(N-M,N-1):
                y=(mt[kk]&0x80000000)|(mt[kk+1]&0x7fffffff)
                mt[kk]=mt[kk+(M-N)]^(y>>1)^mag[y&1]
            y=(mt[N-1]&0x80000000)|(mt[0]&0x7fffffff)
            mt[N-1]=mt[M-1]^(y>>1)^mag[y&1]
            mti=0
        y=mt[mti]; mti+=1
        y^=y>>11; y^=(y<<7)&0x9d2c5680; y^=(y<<15)&0xefc60000; y^=y>>18
        out.append(y)
    return out
import sys
a=gen(4357,1300)
print("4357 first10", a[:10])
print("4357 623..626", a[622:626], "1248", a[1247])
b=gen(0,3); print("seed0", b)
c=gen(0xFFFFFFFF,3); print("seed-1", c)
d=gen(20000000,3); print("seed20M", d)
def rut(o,mx):
    m=(mx+1)&0xffffffff
    if m>=2**31: m-=2**32
    return (o*m)>>32
print("rut", [rut(x,1000) for x in a[:5]], [rut(x,2147483647) for x in a[:3]], [rut(x,-5) for x in a[:3]])
